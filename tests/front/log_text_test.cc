// The result log's text for the clipboard and for "ログを保存…".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sandbox.h"
#include "engine/sys_text.h"
#include "front/log_text.h"
#include "front/result_log.h"
#include "support/error.h"

namespace pikorem::testing {
namespace {

using Kind = front::ResultLog::Kind;

// Four lines, two failed with their reasons, and a folder that could not be read.
front::ResultLog SampleLog() {
  // MarkLastFailed applies to the line added just before it, so each call has to follow its own
  // Add. The result is rows 0 to 3 with failures at 1 and 3. The folder added by AddUnlisted is a
  // failure without a row, and the tests below rely on these indexes.
  front::ResultLog log;
  log.Add("E:\\a.jpg" + Sys(" :コピーOK"));
  log.Add("E:\\b.jpg" + Sys(" :コピー失敗!!"));
  log.MarkLastFailed("Permission denied");
  log.Add("E:\\c.jpg" + Sys(" :コピーしない"));
  log.Add("E:\\d.jpg" + Sys(" :コピー失敗!!"));
  log.MarkLastFailed("No space left on device");
  log.AddUnlisted(Kind::kUnreadableFolder, "C:\\Locked", "Permission denied");
  return log;
}

TEST(LogText, FailedLinesCarryTheirReasonAfterATab) {
  const front::ResultLog log = SampleLog();
  // Two marked rows plus the unlisted folder make three.
  EXPECT_EQ(log.FailureCount(), 3u);
  // Every row ends with the given line end, the last one included, so pasted rows can be followed
  // by more text.
  EXPECT_EQ(front::RowsText(log, {0, 1}, "\n"), "E:\\a.jpg" + Sys(" :コピーOK") + "\nE:\\b.jpg" +
                                                    Sys(" :コピー失敗!!") +
                                                    "\tPermission denied\n");
  // Row 2 was not copied but is not marked as failed, so it gets neither a tab nor a reason.
  EXPECT_EQ(front::RowsText(log, {2}, "\r\n"), "E:\\c.jpg" + Sys(" :コピーしない") + "\r\n");
  EXPECT_EQ(front::RowsText(log, {}, "\n"), "");
}

TEST(LogText, TheSavedLogEndsWithTheFoldersThatCouldNotBeRead) {
  const front::ResultLog log = SampleLog();
  // The folder was reported after the rows and has no index among them; its reason still follows a
  // tab, as in a failed row.
  EXPECT_EQ(front::LogFileText(log, "\n"),
            "E:\\a.jpg" + Sys(" :コピーOK") + "\n" +                             //
                "E:\\b.jpg" + Sys(" :コピー失敗!!") + "\tPermission denied\n" +  //
                "E:\\c.jpg" + Sys(" :コピーしない") + "\n" +                     //
                "E:\\d.jpg" + Sys(" :コピー失敗!!") + "\tNo space left on device\n" +
                Sys("フォルダを読めません: ") + "C:\\Locked\tPermission denied\n");
}

TEST(LogText, AMissingSourceHasItsLineAndTheSummaryComesLast) {
  front::ResultLog log = SampleLog();
  // With an empty reason the tab is left out too: the line ends right after the path.
  log.AddUnlisted(Kind::kMissingSource, "C:\\nothere", "");
  log.SetSummary("summary line");
  const std::string text = front::LogFileText(log, "\r\n");
  EXPECT_TRUE(text.ends_with("C:\\Locked\tPermission denied\r\n" +
                             Sys("検索フォルダがありません: ") + "C:\\nothere\r\n" +
                             "summary line\r\n"))
      << text;
  // The missing source raises the count from 3 to 4; the summary is not counted.
  EXPECT_EQ(log.FailureCount(), 4u);
  // The next run's log starts without it.
  log.Clear();
  // Empty text shows that Clear drops the rows, the unlisted failures and the summary alike.
  EXPECT_EQ(front::LogFileText(log, "\n"), "");
}

// Each failure without a line of its own is named for what it is: an entry
// whose attributes could not be read is not a folder that could not be read.
TEST(LogText, EachFailureWithoutALineHasItsOwnLead) {
  const struct {
    Kind kind;
    const char* lead;
  } cases[] = {
      {Kind::kUnreadableFolder, "フォルダを読めません: "},
      {Kind::kUnreadableEntry, "読めません: "},
      {Kind::kMissingSource, "検索フォルダがありません: "},
      {Kind::kUnclearedFolder, "一時ファイルを片付けられません: "},
  };
  for (const auto& c : cases) {
    front::ResultLog log;
    log.AddUnlisted(c.kind, "C:\\Src\\x", "why");
    // Index 0 counts among the unlisted failures, not the rows, of which this log has none.
    // UnlistedLine gives lead and path only; the reason is added in the file's text.
    EXPECT_EQ(front::UnlistedLine(log, 0), Sys(c.lead) + "C:\\Src\\x") << c.lead;
    EXPECT_EQ(front::LogFileText(log, "\n"), Sys(c.lead) + "C:\\Src\\x\twhy\n") << c.lead;
  }
}

TEST(LogText, SavedThroughTheFileServicesOrAnErrorNamingTheFile) {
  Sandbox box;
  const front::ResultLog log = SampleLog();
  // SaveLog takes a native path while the sandbox reads by drive path, so both forms must lead to
  // the same file.
  const std::string file = box.fs().ToNativePath("E:\\log.txt");
  front::SaveLog(log, file, box.fs());
  EXPECT_EQ(box.ReadFile("E:\\log.txt"), front::LogFileText(log));

  // The folder is never made, so the file cannot be created.
  const std::string missing = box.fs().ToNativePath("E:\\none") + "/x/log.txt";
  try {
    front::SaveLog(log, missing, box.fs());
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with(missing + Sys(" に書き込めません: ")))
        << error.what();
  }
}

TEST(ResultLogTest, NextFailureOnlyAmongTheShownLinesAndRoundAgain) {
  const front::ResultLog log = SampleLog();
  // Without a starting row the search begins at row 0. Otherwise it begins after the given row and
  // wraps: from 3 with four shown it passes 0 and stops at 1.
  EXPECT_EQ(log.NextFailure(std::nullopt, 4), 1u);
  EXPECT_EQ(log.NextFailure(0, 4), 1u);
  EXPECT_EQ(log.NextFailure(1, 4), 3u);
  EXPECT_EQ(log.NextFailure(3, 4), 1u);
  // Rows 0 to 2 are searched, and the starting row comes last, so a lone failure finds itself
  // again.
  EXPECT_EQ(log.NextFailure(1, 3), 1u);  // line 3 not shown yet
  EXPECT_EQ(log.NextFailure(std::nullopt, 1), std::nullopt);
  front::ResultLog unlisted_only;
  unlisted_only.AddUnlisted(Kind::kUnreadableFolder, "C:\\x", "denied");
  EXPECT_EQ(unlisted_only.FailureCount(), 1u);
  // An unlisted failure counts but offers no row to jump to.
  EXPECT_EQ(unlisted_only.NextFailure(std::nullopt, 0), std::nullopt);
  // A failure reported before any line has none to mark.
  front::ResultLog empty;
  EXPECT_FALSE(empty.MarkLastFailed("x"));
}

}  // namespace
}  // namespace pikorem::testing
