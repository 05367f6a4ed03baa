// The console runner's part in the run history: every run recorded with its
// kept log, also when several run at once or the history cannot be written;
// --history prints it newest first.
#include <gtest/gtest.h>

#include <memory>

#include "cli/cli_fixture.h"
#include "common/unprivileged.h"
#include "front/param_editor.h"
#include "front/recording_view.h"
#include "front/run_control.h"
#include "history/kept_logs.h"
#include "history/run_history.h"

namespace pikorem::testing {
namespace {

// Opens the history anew on each call, so a test sees what the finished processes left on disk.
// The tests index the records oldest first.
class CliHistory : public CliFixture {
 protected:
  std::vector<RunRecord> Records() { return RunHistory(box_.fs(), "C:\\PikoremHistory").Read(); }
};

TEST_F(CliHistory, ARunIsRecordedWithItsLog) {
  const CliResult r = RunWithIni();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<RunRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  const RunRecord& run = records[0];
  EXPECT_EQ(run.trigger, RunTrigger::kConsole);
  EXPECT_EQ(run.end, RunEnd::kDone);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.destination, "E:\\Backup");
  EXPECT_EQ(run.summary.copied, 2u);
  EXPECT_LE(run.started, run.ended);
  ASSERT_FALSE(run.log_file.empty());
  EXPECT_TRUE(run.log_file.ends_with("-done.log")) << run.log_file;
  // The result lines and the summary, as the window saves its log.
  const std::string log = box_.ReadFile("C:\\PikoremHistory\\" + run.log_file);
  // The summary goes to standard error in a console run, so r.out lacks it and the expected log
  // adds it by hand. Timeless replaces the elapsed time, which differs from run to run.
  EXPECT_EQ(Timeless(log),
            r.out + "コピー 2、最新のまま 0、別名 0、コピーしない 0、失敗 0、<time>\n");
}

// The first run has one good source and one missing, so it ends as failed with status 1. The
// second has no destination folder, so it is refused with status 2 and still leaves a record after
// the first.
TEST_F(CliHistory, EveryEndIsRecorded) {
  Set("Source", "Dir", "C:\\One, C:\\Missing");
  CliResult r = RunWithIni();
  ASSERT_EQ(r.exit_code, 1) << r.err;
  Set("Dest", "Dir", "E:\\Nowhere");
  r = RunWithIni();
  ASSERT_EQ(r.exit_code, 2) << r.err;
  const std::vector<RunRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].end, RunEnd::kFailed);
  EXPECT_EQ(records[0].summary.missing_sources, 1u);
  EXPECT_TRUE(records[0].log_file.ends_with("-failed.log"));
  EXPECT_NE(box_.ReadFile("C:\\PikoremHistory\\" + records[0].log_file).find("C:\\Missing"),
            std::string::npos);
  EXPECT_EQ(records[1].end, RunEnd::kRefused);
  EXPECT_EQ(records[1].exit_status, 2);
  EXPECT_EQ(records[1].destination, "E:\\Nowhere");
}

// The window's objects are destroyed at the end of the inner block, before the console run starts.
// Both runs count 2 copies because the fixture chooses overwriting; the second does not skip files
// the first has just written.
TEST_F(CliHistory, BothProgramsRecordInOneHistory) {
  {
    front::ParamEditor editor(box_.fs());
    editor.Model().set_settings_file(box_.SettingsFile());
    RecordingView view;
    front::RunControl control(editor.Model(), box_.fs(), view);
    editor.Load();
    control.Shown();
    ASSERT_TRUE(control.Start());
  }
  ASSERT_EQ(RunWithIni().exit_code, 0);
  const std::vector<RunRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].trigger, RunTrigger::kWindow);
  EXPECT_EQ(records[0].summary.copied, 2u);
  EXPECT_EQ(records[1].trigger, RunTrigger::kConsole);
  EXPECT_EQ(records[1].summary.copied, 2u);
  EXPECT_NE(records[0].log_file, records[1].log_file);
}

TEST_F(CliHistory, APreviewIsNoRun) {
  ASSERT_EQ(RunWithIni({"--dry-run"}).exit_code, 0);
  EXPECT_TRUE(Records().empty());
}

// All four processes are started before the first is waited for, so they can overlap. How many get
// the destination depends on timing: the test fixes only the total of four records and compares
// the completed ones with the exit codes of 0.
TEST_F(CliHistory, RunsAtTheSameMomentAreEachRecordedWhole) {
  constexpr int kRuns = 4;
  std::vector<std::unique_ptr<CliProcess>> runs;
  for (int i = 0; i < kRuns; ++i) {
    CliOptions options;
    options.args = {"--ini", Ini()};
    runs.push_back(std::make_unique<CliProcess>(options));
  }
  int done = 0;
  for (auto& run : runs) {
    const CliResult r = run->Finish();
    // One holds the destination; one that finds it held is refused.
    EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 2) << r.err;
    done += r.exit_code == 0;
  }
  const std::vector<RunRecord> records = Records();
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kRuns));
  int recorded_done = 0;
  for (const RunRecord& record : records) recorded_done += record.end == RunEnd::kDone;
  EXPECT_EQ(recorded_done, done);
}

// A plain file occupies the folder's path, which stops the folder from being made even when the
// tests run as root. The copy is still expected, and only the exit code of 1 and the message tell
// of the lost record.
TEST_F(CliHistory, AHistoryThatCannotBeWrittenIsToldAndTheBackupStillHappens) {
  box_.WriteFile("C:\\PikoremHistory", "a file where the history's folder would be");
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("pikorem-cli: 実行履歴を書き込めません: "), std::string::npos) << r.err;
  EXPECT_TRUE(box_.Exists("E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg"));
}

#ifndef _WIN32
// The run is made as nobody because root would write despite the mode 0555. The mode is set after
// the sandbox is opened to everyone, so that opening it cannot undo the restriction.
TEST_F(CliHistory, AReadOnlyHistoryFolderIsToldAndTheBackupStillHappens) {
  box_.MakeDir("C:\\PikoremHistory");
  OpenToEveryone(box_.root());
  ASSERT_EQ(::chmod(box_.Host("C:\\PikoremHistory").c_str(), 0555), 0);
  CliOptions options;
  options.args = {"--ini", Ini()};
  options.unprivileged = true;
  const CliResult r = RunCli(options);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("pikorem-cli: 実行履歴を書き込めません: "), std::string::npos) << r.err;
  EXPECT_TRUE(box_.Exists("E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg"));
  EXPECT_TRUE(Records().empty());
}
#endif

// Keep limits the log files, not the records: after three runs with Keep at 2, all three records
// remain, but only the logs of the second and third.
TEST_F(CliHistory, KeepDecidesHowManyLogsStay) {
  Set("History", "Keep", "2");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(RunWithIni().exit_code, 0);
  const std::vector<RunRecord> records = Records();
  ASSERT_EQ(records.size(), 3u);
  const std::vector<std::string> logs = KeptLogs(box_.fs(), "C:\\PikoremHistory");
  EXPECT_EQ(logs, (std::vector<std::string>{records[1].log_file, records[2].log_file}));
}

TEST_F(CliHistory, HistoryPrintsTheRunsNewestFirstOneLineARun) {
  ASSERT_EQ(RunWithIni().exit_code, 0);
  Set("Dest", "Dir", "E:\\Nowhere");
  ASSERT_EQ(RunWithIni().exit_code, 2);
  const CliResult r = RunWithIni({"--history"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = r.OutLines();
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_NE(lines[0].find("  実行せず  console  失敗 0、コピー 0"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("E:\\Nowhere"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("  完了  console  コピー 2、失敗 0、最新のまま 0"), std::string::npos)
      << lines[1];
  // Printing is no run.
  EXPECT_EQ(Records().size(), 2u);
}

}  // namespace
}  // namespace pikorem::testing
