// The Qt window's notice on the session bus. The case needs a stand-in
// notification service: tests/ui/notify_bus_test.py starts one on a private
// bus, runs this case with PIKOREM_NOTIFY_BUS set and checks what the service
// was sent; alone it checks only that a missing service is no error.
#include "ui/desktop_notifier.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pikorem::ui {
namespace {

TEST(DesktopNotifier, SendsTheNoticeToTheService) {
  const bool with_service = std::getenv("PIKOREM_NOTIFY_BUS") != nullptr;
  DesktopNotifier notifier;
  const bool shown = notifier.Notify({"ピコレム", "バックアップ失敗: 失敗 2、コピー 118", true});
  if (with_service) {
    EXPECT_TRUE(shown);
  }
}

}  // namespace
}  // namespace pikorem::ui
