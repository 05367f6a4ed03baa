// A window's runs in the history: each start recorded with its end and its
// kept log, a refused one too; a history that cannot be written is told and
// stops nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/sys_text.h"
#include "front/front_fixture.h"
#include "front/log_text.h"
#include "history/run_history.h"
#include "support/error.h"

namespace pikorem::testing {
namespace {

const char kPictures[] = "[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=3\n";

class HistoryRecorderTest : public FrontTest {
 protected:
  // Opens the history anew from the sandbox's files on each call, so the tests see what a run
  // really wrote and not what the window's objects still hold.
  std::vector<RunRecord> Records() {
    return RunHistory(box.fs(), HistoryFolder(box.fs(), box.SettingsFile())).Read();
  }
};

TEST_F(HistoryRecorderTest, EachRunIsRecordedWithTheLogTheWindowWouldSave) {
  box.WriteFile("C:\\Data\\a.jpg", "a");
  box.WriteFile("C:\\Data\\b.jpg", "b");
  box.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg");  // in the way of b's copy
  LoadWith(kPictures);
  ASSERT_TRUE(control.Start());
  std::vector<RunRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].trigger, RunTrigger::kWindow);
  // One failed copy of the two is enough for this end and for exit status 1, although Start itself
  // returned true.
  EXPECT_EQ(records[0].end, RunEnd::kFailed);
  EXPECT_EQ(records[0].exit_status, 1);
  EXPECT_EQ(records[0].destination, "E:\\Out");
  EXPECT_EQ(records[0].summary, control.Engine().Summary());
  // The record names its log relative to the history folder. This has to be compared before the
  // next Start, which refills the binding's log.
  EXPECT_EQ(box.ReadFile("C:\\PikoremHistory\\" + records[0].log_file),
            front::LogFileText(control.Binding().Log()));

  // With the empty folder gone, b can be copied, so the same settings now give a run without
  // failures.
  std::filesystem::remove(box.Host("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg"));
  ASSERT_TRUE(control.Start());
  records = Records();
  ASSERT_EQ(records.size(), 2u);
  // Records come oldest first: index 0 is still the failed run, index 1 the one just made.
  EXPECT_EQ(records[1].end, RunEnd::kDone);
  EXPECT_EQ(records[1].exit_status, 0);
  EXPECT_TRUE(records[1].log_file.ends_with("-done.log"));
}

TEST_F(HistoryRecorderTest, ARefusedStartIsRecordedAsRefused) {
  LoadWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Unplugged\n");
  // The refusal leaves Start as an exception, so its record must be written before that reaches
  // the caller.
  EXPECT_THROW(control.Start(), Error);
  const std::vector<RunRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].end, RunEnd::kRefused);
  EXPECT_EQ(records[0].exit_status, 2);
  // Nothing was copied or counted, so the summary equals a default one.
  EXPECT_EQ(records[0].summary, RunSummary());
}

TEST_F(HistoryRecorderTest, AHistoryThatCannotBeWrittenIsToldOnTheStatusBar) {
  box.WriteFile("C:\\Data\\a.jpg", "a");
  box.MakeDir("E:\\Out");
  box.WriteFile("C:\\PikoremHistory", "a file where the history's folder would be");
  LoadWith(kPictures);
  ASSERT_TRUE(control.Start());
  EXPECT_TRUE(box.Exists("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg"));
  // Only the beginning is compared, because the reason after the colon is not fixed here.
  EXPECT_TRUE(view.status.starts_with(Sys("コピー終了!!  実行履歴を書き込めません: ")))
      << view.status;
}

}  // namespace
}  // namespace pikorem::testing
