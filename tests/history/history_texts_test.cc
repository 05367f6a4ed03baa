// What the history tells: the notices, and the settings that steer them.
#include "history/history_texts.h"

#include <gtest/gtest.h>

#include "common/sandbox.h"
#include "history/history_fixture.h"
#include "history/history_settings.h"

namespace pikorem {
namespace {

using testing::SomeRecord;

// notify_success decides about the successful run alone: the failed and refused cases pass false
// and still expect an urgent notice.
TEST(Notice, FailuresAlwaysSuccessesWhenAsked) {
  struct Case {
    const char* what;
    RunRecord record;
    bool notify_success;
    const char* body;  // null: no notice
    bool urgent;
  };
  // Ended kFailed with no failed file: the unread folder is the one thing that went wrong. The
  // body then names it and adds a total, 0 + 1 = 1, which the case of 2 failed files goes without.
  RunRecord unread = SomeRecord(0, RunEnd::kFailed, 118, 0);
  unread.summary.unreadable_folders = 1;
  for (const Case& c : {
           Case{"success, asked", SomeRecord(), true, "バックアップ完了: コピー 120、失敗 0",
                false},
           Case{"success, not asked", SomeRecord(), false, nullptr, false},
           Case{"failures first", SomeRecord(0, RunEnd::kFailed, 118, 2), false,
                "バックアップ失敗: 失敗 2、コピー 118", true},
           Case{"a folder not read", unread, false,
                "バックアップ失敗: 失敗 0、読めないフォルダ 1、失敗 計 1 件、コピー 118", true},
           Case{"refused", SomeRecord(0, RunEnd::kRefused, 0, 0), false,
                "バックアップできませんでした: 失敗 0、コピー 0", true},
       }) {
    const std::optional<Notice> notice = NoticeFor(c.record, c.notify_success);
    ASSERT_EQ(notice.has_value(), c.body != nullptr) << c.what;
    if (!notice) continue;
    EXPECT_EQ(notice->title, "ピコレム") << c.what;
    EXPECT_EQ(notice->body, c.body) << c.what;
    EXPECT_EQ(notice->urgent, c.urgent) << c.what;
  }
}

TEST(HistorySettings, DefaultsAndWhatTheFileSays) {
  testing::Sandbox box;
  HistorySettings settings = ReadHistorySettings(box.fs(), box.SettingsFile());
  EXPECT_EQ(settings.keep, 30);
  EXPECT_EQ(settings.warn_days, 7);
  EXPECT_FALSE(settings.notify_success);
  // The third argument is what NotifySuccess means while the file does not set it. The last part
  // passes true again, and there NotifySuccess=Off overrules it.
  EXPECT_TRUE(ReadHistorySettings(box.fs(), box.SettingsFile(), true).notify_success);

  box.WriteSettings("[History]\nKeep=5\nWarnDays=0\nNotifySuccess=On\n");
  settings = ReadHistorySettings(box.fs(), box.SettingsFile());
  EXPECT_EQ(settings.keep, 5);
  EXPECT_EQ(settings.warn_days, 0);
  EXPECT_TRUE(settings.notify_success);

  // Text that is no number and a number below zero both give the default back, 30 and 7.
  // WarnDays=0 above is different: it is a value of its own and is kept as 0.
  box.WriteSettings("[History]\nKeep=many\nWarnDays=-3\nNotifySuccess=Off\n");
  settings = ReadHistorySettings(box.fs(), box.SettingsFile(), true);
  EXPECT_EQ(settings.keep, 30);
  EXPECT_EQ(settings.warn_days, 7);
  EXPECT_FALSE(settings.notify_success);
}

}  // namespace
}  // namespace pikorem
