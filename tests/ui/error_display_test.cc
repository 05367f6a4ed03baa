/*
 * Checks how error texts are finished for display and what a guarded call does with an exception.
 * The first test feeds fixed messages straight to ErrorText. The second puts a recorder into the
 * shared display hook, lets guarded calls throw, and compares the recorded texts.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "support/error.h"
#include "ui/window_support.h"

namespace pikorem::ui {
namespace {

TEST(ErrorDisplay, AddsAFullStopUnlessTheTextEndsInOneOrBelowIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"C:\\Pikorem.Ini に書き込めません", "C:\\Pikorem.Ini に書き込めません."},
      {"Access denied", "Access denied."},
      {"", ""},
      {"done.", "done."},
      {"stop!", "stop!"},     // '!' sorts below '.'
      {"dash-", "dash-"},     // so does '-'
      {"slash/", "slash/."},  // '/' sorts above
      {"line\n", "line\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
  }
}

TEST(ErrorDisplay, GuardShowsTheErrorAndReturns) {
  const ErrorDisplay saved = ErrorDisplayHook();
  QStringList shown;
  // The recorder holds a reference to the local list, so the saved hook has to be back in place
  // before this test returns.
  ErrorDisplayHook() = [&](const QString& text) { shown << text; };
  bool after = false;
  Guard([] { throw Error("E:\\Backup を開けません"); });
  Guard([] { throw std::runtime_error("plain"); });
  Guard([&] { after = true; });
  ErrorDisplayHook() = saved;
  EXPECT_EQ(shown, QStringList({QString::fromUtf8("E:\\Backup を開けません."), "plain."}));
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace pikorem::ui
