// The スケジュール dialog's editing: what it shows of the settings file's
// schedule and its history, and 登録: saved, then made the system's, or
// refused with the reason.
#include "front/schedule_editor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "engine/sys_text.h"
#include "history/run_history.h"
#include "schedule/schedule_cases.h"
#include "schedule/system_schedule.h"
#include "schedule/time_zone.h"

namespace pikorem::testing {
namespace {

// The system's schedule as a list of what it was asked; `refuse`: its answer
// to an install.
class RecordingSystem : public SystemSchedule {
 public:
  // Records the call before it answers, so a test can tell an install that was refused from one
  // that was never asked for. A refusal leaves `held` and `done` as they were; an empty schedule
  // succeeds and counts as a removal.
  Status Install(const Schedule& schedule, const std::string& settings_file,
                 std::string& done) override {
    installs.push_back(schedule);
    file = settings_file;
    if (!refuse.empty()) return Status::Failure(0, refuse);
    held = !schedule.empty();
    done = schedule.empty() ? "removed" : "installed";
    return Status();
  }
  Status Remove(const std::string&, std::string& done) override {
    held = false;
    done = "removed";
    return Status();
  }
  // The name given here while a schedule is held is what StateText shows after "登録: ".
  std::vector<std::string> Holds(const std::string&) override {
    if (!held) return {};
    return {"the task"};
  }
  std::vector<Schedule> installs;
  std::string file;
  std::string refuse;
  bool held = false;
};

class ScheduleEditorTest : public ::testing::Test {
 protected:
  // The default tells a key that was never written from one written empty: a refused time leaves
  // the first, taking the last day away writes the second.
  std::string Read(const char* key) {
    return box.fs().ReadProfileString(box.SettingsFile(), "Schedule", key, "<missing>");
  }
  void Write(const char* key, const char* value) {
    ASSERT_TRUE(box.fs().WriteProfileString(box.SettingsFile(), "Schedule", key, value).ok());
  }

  // Members are built in the order they stand: the zone before `now`, the sandbox and the system
  // before `editor`, which is built from both.
  TimeZone zone{"UTC0"};
  // Tuesday.
  const std::int64_t now = LocalTime(2027, 1, 5, 12, 0);
  Sandbox box;
  RecordingSystem system;
  front::ScheduleEditor editor{box.fs(), box.SettingsFile(), system};
};

TEST_F(ScheduleEditorTest, ShowsTheScheduleItsNextTimeAndTheLastRun) {
  Write("Days", "Mon,Fri");
  Write("Time", "09:05");
  Write("OnDrive", "On");
  editor.Load(now);
  // Index 0 is Monday, so Mon and Fri are 0 and 4.
  EXPECT_EQ(editor.days(), (std::array<bool, 7>{true, false, false, false, true, false, false}));
  EXPECT_EQ(editor.time(), "09:05");
  EXPECT_TRUE(editor.on_drive());
  // From Tuesday the 5th at noon, Friday the 8th comes before Monday the 11th.
  EXPECT_EQ(editor.NextText(), Sys("次回の予定: 2027-01-08 09:05"));
  EXPECT_EQ(editor.LastText(), Sys("前回の実行: なし"));
  EXPECT_EQ(editor.StateText(), Sys("システムには登録されていません"));

  RunRecord run;
  run.started = LocalTime(2027, 1, 4, 9, 6);
  // Ends at 09:07, a minute after its start, so the 09:06 expected below can only be the start.
  run.ended = run.started + 60;
  run.end = RunEnd::kFailed;
  run.exit_status = 1;
  ASSERT_TRUE(RunHistory(box.fs(), HistoryFolder(box.fs(), box.SettingsFile())).Append(run).ok());
  editor.Load(now);
  EXPECT_EQ(editor.LastText(), Sys("前回の実行: 2027-01-04 09:06 失敗あり"));
}

TEST_F(ScheduleEditorTest, ARefusedValueIsShownAndNothingIsGuessed) {
  Write("Days", "Mon,Fri");
  Write("Time", "25:00");
  editor.Load(now);
  // One bad value drops the whole schedule: the days go too, though "Mon,Fri" is well formed.
  EXPECT_EQ(editor.days(), (std::array<bool, 7>{}));
  EXPECT_EQ(editor.time(), "");
  EXPECT_EQ(editor.NextText(), Sys("次回の予定: なし"));
  EXPECT_NE(editor.StateText().find("Time=25:00"), std::string::npos) << editor.StateText();
}

TEST_F(ScheduleEditorTest, RegisterSavesAndInstalls) {
  editor.Load(now);
  editor.SetDay(1, true);
  editor.SetTime("7:30");
  const front::ScheduleEditor::Outcome outcome = editor.Register(now);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.message, "installed");
  EXPECT_EQ(Read("Days"), "Tue");
  // The hour given as "7" is written back with two digits.
  EXPECT_EQ(Read("Time"), "07:30");
  EXPECT_EQ(Read("OnDrive"), "Off");
  ASSERT_EQ(system.installs.size(), 1u);
  EXPECT_TRUE(system.installs[0].days[1]);
  EXPECT_EQ(system.installs[0].hour, 7);
  EXPECT_EQ(system.file, box.SettingsFile());
  // Today is a Tuesday, but at noon 07:30 has passed, so the next run is a week on: 5 + 7 = 12.
  EXPECT_EQ(editor.NextText(), Sys("次回の予定: 2027-01-12 07:30"));
  EXPECT_EQ(editor.StateText(), Sys("登録: the task"));

  // No day left: the system's schedule goes, the settings file says so.
  editor.SetDay(1, false);
  // The time is still set, so the lack of days alone makes the schedule empty.
  EXPECT_TRUE(editor.Register(now).ok);
  EXPECT_EQ(Read("Days"), "");
  EXPECT_TRUE(system.installs.back().empty());
  EXPECT_EQ(editor.StateText(), Sys("システムには登録されていません"));
}

TEST_F(ScheduleEditorTest, RegisterRefusesAMalformedTimeAndChangesNothing) {
  editor.Load(now);
  editor.SetDay(0, true);
  // An hour out of range, nothing at all, no minutes, a single minute digit, no digits. A day is
  // set, so even the empty time is a refusal here and not a removal.
  for (const char* time : {"25:00", "", "9", "09:5", "ab:cd"}) {
    SCOPED_TRACE(time);
    editor.SetTime(time);
    const front::ScheduleEditor::Outcome outcome = editor.Register(now);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("Time="), std::string::npos) << outcome.message;
  }
  EXPECT_EQ(Read("Days"), "<missing>");
  EXPECT_TRUE(system.installs.empty());
}

TEST_F(ScheduleEditorTest, ASettingsFileThatCannotBeWrittenInstallsNothing) {
  // A folder stands where the settings file should be, so the save fails. Saving comes before
  // installing, which is why the system is never asked.
  box.MakeDir("D:\\Taken");
  front::ScheduleEditor taken(box.fs(), "D:\\Taken", system);
  taken.Load(now);
  taken.SetDay(0, true);
  taken.SetTime("10:00");
  const front::ScheduleEditor::Outcome outcome = taken.Register(now);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("D:\\Taken"), std::string::npos) << outcome.message;
  EXPECT_TRUE(system.installs.empty());
}

TEST_F(ScheduleEditorTest, ASystemThatRefusesIsSaidPlainly) {
  system.refuse = "the system said no";
  editor.Load(now);
  editor.SetDay(0, true);
  editor.SetTime("10:00");
  const front::ScheduleEditor::Outcome outcome = editor.Register(now);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(
      outcome.message,
      Sys("設定ファイルには保存しましたが、システムに登録できませんでした: the system said no"));
  // The save is not undone when the install fails: the day stays in the settings file, as the
  // message says.
  EXPECT_EQ(Read("Days"), "Mon");
}

#if !defined(_WIN32)
// The real system's schedule where no user service manager runs.
TEST_F(ScheduleEditorTest, NoUserServiceManagerIsSaidPlainly) {
  // Both paths lie in the sandbox and the bus address names a socket that is not there, so the
  // test reaches neither a service manager that runs for the user nor the user's own unit files.
  // They are set before NewSystemSchedule, so that they hold for all it does.
  const std::string runtime = box.root() + "/runtime";
  const std::string config = box.root() + "/config";
  ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1), 0);
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
  ASSERT_EQ(setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtime + "/none").c_str(), 1), 0);
  const std::unique_ptr<SystemSchedule> real = NewSystemSchedule(box.fs());
  front::ScheduleEditor linux_editor(box.fs(), box.SettingsFile(), *real);
  linux_editor.Load(now);
  linux_editor.SetDay(2, true);
  linux_editor.SetTime("10:00");
  const front::ScheduleEditor::Outcome outcome = linux_editor.Register(now);
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("systemd --user"), std::string::npos) << outcome.message;
  EXPECT_FALSE(std::filesystem::exists(config + "/systemd"));
}
#endif

}  // namespace
}  // namespace pikorem::testing
