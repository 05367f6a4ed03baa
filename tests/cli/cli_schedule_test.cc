// The console runner and the system's schedule: --scheduled runs only when a
// run is due and its destination is there; --schedule-* show and change what
// the user's service manager holds. No user service manager runs under the
// tests: where one is needed, the runner must say so and leave nothing behind.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_fixture.h"
#include "history/run_history.h"
#include "schedule/systemd_units.h"

namespace pikorem::testing {
namespace {

namespace fsys = std::filesystem;

class CliSchedule : public CliFixture {
 protected:
  // A service manager is looked for where none runs.
  CliResult RunHere(std::vector<std::string> more) {
    CliOptions options;
    options.args = {"--ini", Ini()};
    options.args.insert(options.args.end(), more.begin(), more.end());
    options.env = NoManager();
    options.env.emplace_back("TZ", "UTC0");
    return RunCli(options);
  }
  // The environment of a user session without a service manager or a bus.
  std::vector<std::pair<std::string, std::string>> NoManager() const {
    fsys::create_directories(Runtime());
    fsys::permissions(Runtime(), fsys::perms::owner_all);
    return {{"XDG_CONFIG_HOME", Config()},
            {"XDG_RUNTIME_DIR", Runtime()},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Runtime() + "/no-bus"}};
  }
  std::string Config() const { return box_.root() + "/config"; }
  std::string Runtime() const { return box_.root() + "/runtime"; }
  std::string UnitFolder() const { return Config() + "/systemd/user"; }
  // Every day at midnight: due, with no run since.
  void ScheduleDaily() {
    Set("Schedule", "Days", "Daily");
    Set("Schedule", "Time", "00:00");
  }
  bool BackupEmpty() const { return fsys::is_empty(box_.Host("E:\\Backup")); }
  void EmptyBackup() {
    fsys::remove_all(box_.Host("E:\\Backup"));
    box_.MakeDir("E:\\Backup");
  }
  std::vector<RunRecord> Runs() {
    return RunHistory(box_.fs(), HistoryFolder(box_.fs(), box_.SettingsFile())).Read();
  }
};

TEST_F(CliSchedule, WithoutAScheduleAScheduledRunDoesNothing) {
  const CliResult result = RunHere({"--scheduled"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(BackupEmpty());
}

TEST_F(CliSchedule, ADueRunRunsAsAnyOther) {
  ScheduleDaily();
  Set("Schedule", "OnDrive", "Off");
  const CliResult scheduled = RunHere({"--scheduled"});
  EXPECT_EQ(scheduled.exit_code, 0) << scheduled.err;
  EXPECT_TRUE(box_.Exists("E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg"));
  // Done since the last time: asked again, it writes nothing.
  EmptyBackup();
  const CliResult again = RunHere({"--scheduled"});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, "");
  EXPECT_TRUE(BackupEmpty());
  // The same lines as a run by hand.
  const CliResult by_hand = RunHere({});
  EXPECT_EQ(by_hand.exit_code, 0);
  EXPECT_EQ(scheduled.out, by_hand.out);

  const std::vector<RunRecord> runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].trigger, RunTrigger::kSchedule);
  EXPECT_EQ(runs[0].end, RunEnd::kDone);
  EXPECT_EQ(runs[1].trigger, RunTrigger::kConsole);
}

TEST_F(CliSchedule, AFailedRunLeavesItDue) {
  ScheduleDaily();
  Set("Source", "Dir", "C:\\One, C:\\Missing");
  const CliResult failed = RunHere({"--scheduled"});
  EXPECT_EQ(failed.exit_code, 1) << failed.err;
  EmptyBackup();
  const CliResult again = RunHere({"--scheduled"});
  EXPECT_EQ(again.exit_code, 1) << again.err;
  EXPECT_TRUE(box_.Exists("E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg"));
  const std::vector<RunRecord> runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].end, RunEnd::kFailed);
}

TEST_F(CliSchedule, NotDueWritesNoHistory) {
  Set("Schedule", "Days", "Mon");
  Set("Schedule", "Time", "10:00");
  EXPECT_EQ(RunHere({"--schedule-show"}).exit_code, 0);
  EXPECT_EQ(RunHere({"--schedule-remove"}).exit_code, 0);
  Set("Dest", "Dir", "E:\\Gone");
  EXPECT_EQ(RunHere({"--scheduled"}).exit_code, 0);
  EXPECT_TRUE(Runs().empty());
}

TEST_F(CliSchedule, AMissingDestinationWaitsAndWritesNothing) {
  ScheduleDaily();
  Set("Dest", "Dir", "E:\\Gone");
  const CliResult result = RunHere({"--scheduled"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("E:\\Gone"), std::string::npos) << result.err;
  EXPECT_FALSE(box_.Exists("E:\\Gone"));
  EXPECT_TRUE(BackupEmpty());
}

TEST_F(CliSchedule, ARefusedValueIsNoScheduleAndSaysWhich) {
  Set("Schedule", "Days", "Mon,Tue");
  Set("Schedule", "Time", "25:00");
  for (const char* command : {"--scheduled", "--schedule-install", "--schedule-show"}) {
    SCOPED_TRACE(command);
    const CliResult result = RunHere({command});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE((result.out + result.err).find("Time=25:00"), std::string::npos)
        << result.out << result.err;
    EXPECT_TRUE(BackupEmpty());
    EXPECT_FALSE(fsys::exists(UnitFolder()));
  }
}

TEST_F(CliSchedule, ShowsTheScheduleAndWhatTheSystemHolds) {
  Set("Schedule", "Days", "Mon,Fri");
  Set("Schedule", "Time", "09:05");
  Set("Schedule", "OnDrive", "On");
  const CliResult result = RunHere({"--schedule-show"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> lines = result.OutLines();
  ASSERT_GE(lines.size(), 4u) << result.out;
  EXPECT_EQ(lines[0], "設定ファイル: " + box_.SettingsFile());
  EXPECT_EQ(lines[1], "スケジュール: Mon,Fri 09:05、保存先ドライブが接続されたときにも");
  EXPECT_TRUE(std::regex_match(lines[2], std::regex("次の実行予定: \\d{4}-\\d\\d-\\d\\d 09:05")))
      << lines[2];
  EXPECT_EQ(lines.back(), "システム: 登録されていません");
}

TEST_F(CliSchedule, NoUserServiceManagerInstallsNothing) {
  Set("Schedule", "Days", "Daily");
  Set("Schedule", "Time", "21:30");
  const CliResult result = RunHere({"--schedule-install"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("systemd --user"), std::string::npos) << result.err;
  EXPECT_FALSE(fsys::exists(UnitFolder()));
}

TEST_F(CliSchedule, RemoveTakesAwayTheUnitsEvenWithoutAManager) {
  fsys::create_directories(UnitFolder());
  const CliResult none = RunHere({"--schedule-remove"});
  EXPECT_EQ(none.exit_code, 0) << none.err;
  EXPECT_EQ(none.out, "登録されたスケジュールはありません\n");

  // Left by an earlier install; another settings file's units stay.
  const std::string name = UnitFolder() + "/" + SystemdUnitName(Ini());
  std::ofstream(name + ".timer") << "[Timer]\n";
  std::ofstream(name + ".service") << "[Service]\n";
  const std::string other = UnitFolder() + "/pikorem-0000000000000000.timer";
  std::ofstream(other) << "[Timer]\n";
  const CliResult show = RunHere({"--schedule-show"});
  EXPECT_NE(show.out.find("システム: " + name + ".timer\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("ユーザーのサービス マネージャが動いていません"), std::string::npos);

  const CliResult removed = RunHere({"--schedule-remove"});
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_EQ(removed.out, "systemd のユーザー タイマーを削除しました: " + name + ".timer\n");
  EXPECT_FALSE(fsys::exists(name + ".timer"));
  EXPECT_FALSE(fsys::exists(name + ".service"));
  EXPECT_TRUE(fsys::exists(other));
}

#ifdef PIKOREM_WINDOW_PATH
// The Qt window started by the schedule (--auto), as a program of its own
// beside its settings file (the sandbox's C:\Pikorem.Ini): it opens only when
// a run is due, runs, and closes when nothing failed.
class WindowAuto : public CliSchedule {
 protected:
  CliResult RunWindow() {
    const std::string program = box_.Host("C:\\Pikorem");
    if (!fsys::exists(program)) fsys::copy_file(PIKOREM_WINDOW_PATH, program);
    CliOptions options;
    options.program = program;
    options.args = {"--auto"};
    options.env = NoManager();
    options.env.emplace_back("QT_QPA_PLATFORM", "offscreen");
    return RunCli(options);
  }
};

TEST_F(WindowAuto, NotDueOrNoDestinationOpensNothingAndWritesNothing) {
  const CliResult none = RunWindow();
  EXPECT_EQ(none.exit_code, 0) << none.err;
  ScheduleDaily();
  Set("Dest", "Dir", "E:\\Gone");
  const CliResult gone = RunWindow();
  EXPECT_EQ(gone.exit_code, 0) << gone.err;
  EXPECT_FALSE(box_.Exists("E:\\Gone"));
  EXPECT_TRUE(BackupEmpty());
  EXPECT_TRUE(Runs().empty());
}

TEST_F(WindowAuto, ADueRunRunsClosesAndLeavesWhatTheConsoleRunnerLeaves) {
  ScheduleDaily();
  // Ten days since the last backup: the window's question about it at start
  // is not asked, the run is coming.
  RunRecord old;
  old.started = static_cast<std::int64_t>(std::time(nullptr)) - 10 * 24 * 3600;
  old.ended = old.started + 1;
  ASSERT_TRUE(
      RunHistory(box_.fs(), HistoryFolder(box_.fs(), box_.SettingsFile())).Append(old).ok());
  const CliResult window = RunWindow();
  EXPECT_EQ(window.exit_code, 0) << window.err;
  std::vector<RunRecord> runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  runs.erase(runs.begin());
  EXPECT_EQ(runs[0].trigger, RunTrigger::kSchedule);
  EXPECT_EQ(runs[0].end, RunEnd::kDone);
  EXPECT_EQ(runs[0].summary.copied, 2u);
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg"), "one");
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\ImageDir\\CDrive\\Two\\b.JPG"), "two");
  // Done since: the console runner's scheduled run does nothing now.
  EmptyBackup();
  EXPECT_EQ(RunHere({"--scheduled"}).out, "");
  EXPECT_TRUE(BackupEmpty());
  // The kept logs of the two programs' runs say the same.
  const CliResult console = RunHere({});
  ASSERT_EQ(console.exit_code, 0);
  std::vector<RunRecord> both = Runs();
  ASSERT_EQ(both.size(), 3u);
  both.erase(both.begin());
  const std::string folder = HistoryFolder(box_.fs(), box_.SettingsFile());
  ASSERT_FALSE(both[0].log_file.empty());
  ASSERT_FALSE(both[1].log_file.empty());
  // The elapsed time aside.
  EXPECT_EQ(Timeless(box_.ReadFile(folder + "\\" + both[0].log_file)),
            Timeless(box_.ReadFile(folder + "\\" + both[1].log_file)));
}
#endif

TEST_F(CliSchedule, OneScheduleCommandAtATime) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--scheduled", "--dry-run"}, {"--schedule-install", "--schedule-remove"}}) {
    const CliResult result = RunHere(args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace pikorem::testing
