/*
 * Carries out the schedule options of the console program and turns each outcome into an exit
 * status. A show, install or remove request ends here with a status, while an empty result sends
 * the caller on to the backup. RunScheduleCommand picks the helper, and the helpers get the
 * settings path already resolved. Messages gather in standard output's buffer, so showing and
 * changing both end with a flush, whose failure becomes kExitError.
 */
#include "cli/schedule_commands.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "cli/escape.h"
#include "cli/options.h"
#include "cli/runner.h"
#include "cli/terminal.h"
#include "history/run_record.h"
#include "params/params.h"
#include "params/settings_table.h"
#include "schedule/due.h"
#include "schedule/schedule.h"
#include "schedule/scheduled_run.h"
#include "schedule/system_schedule.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem::cli {

namespace {

void Print(FILE* to, const std::string& line) { WriteText(to, line + "\n"); }

std::string Describe(const Schedule& schedule) {
  if (schedule.empty()) return Say("なし (Days が空)", "none (Days is empty)");
  const ScheduleText text = FormatSchedule(schedule);
  std::string line = text.days + " " + text.time;
  if (schedule.on_drive) {
    line += Say("、保存先ドライブが接続されたときにも", ", also when the destination comes back");
  }
  return line;
}

// The schedule and its state come from one call with one reading of the clock, so the printed
// times agree with each other. A refused value doesn't cut the report short: the system's part is
// still printed, and only the exit status tells of the refusal.
int Show(FileServices& fs, const std::string& settings) {
  ScheduleReading reading;
  const DueState state =
      ScheduleStateOf(fs, settings, static_cast<std::int64_t>(std::time(nullptr)), reading);
  Print(stdout, Say("設定ファイル: ", "Settings file: ") + Escaped(settings));
  if (!reading.schedule) {
    Print(stdout, Say("スケジュール: なし (読めない値: ", "Schedule: none (a value refused: ") +
                      reading.refused + ")");
  } else {
    Print(stdout, Say("スケジュール: ", "Schedule: ") + Describe(*reading.schedule));
    if (state.next_time) {
      Print(stdout, Say("次の実行予定: ", "Next time: ") + LocalTimeText(*state.next_time));
    }
    if (state.last_time) {
      Print(stdout,
            Say("前回の実行予定: ", "Last time: ") + LocalTimeText(*state.last_time) +
                (state.answer == DueAnswer::kDue
                     ? Say(" (まだ成功した実行がありません: 次に確かめたときに実行します)",
                           " (no successful run since: runs when next asked)")
                     : Say(" (その後に成功した実行があります)", " (a successful run since)")));
    }
    if (state.last_run) {
      Print(stdout, Say("前回のバックアップ: ", "Last backup: ") +
                        LocalTimeText(state.last_run->started) + " " +
                        std::string(EndName(state.last_run->end)));
    }
  }
  // Asked whether or not the settings could be read, so an entry installed earlier still shows
  // after the schedule has become unreadable.
  const std::vector<std::string> held = NewSystemSchedule(fs)->Holds(settings);
  if (held.empty()) {
    Print(stdout, Say("システム: 登録されていません", "System: nothing installed"));
  } else {
    for (const std::string& line : held) Print(stdout, Say("システム: ", "System: ") + line);
  }
  if (std::fflush(stdout) != 0) return kExitError;
  return reading.schedule ? kExitOk : kExitError;
}

// Installing needs a readable schedule, and a refused value returns before the system is touched.
// Removing never reads the schedule, so a broken value can't keep an installed entry in place.
// `done` is printed only on success.
int Change(FileServices& fs, const std::string& settings, bool install) {
  const std::unique_ptr<SystemSchedule> system = NewSystemSchedule(fs);
  std::string done;
  Status status;
  if (install) {
    const ScheduleReading reading = ReadSchedule(fs, settings);
    if (!reading.schedule) {
      PrintError(Say("スケジュールの設定が読めないため登録しません: ",
                     "the schedule is not installed, a value is refused: ") +
                 reading.refused);
      return kExitError;
    }
#if defined(_WIN32)
    // The task starts the window program, which reads the settings file
    // beside it: a task for another file would back up the wrong one.
    std::string exe = fs.ExecutablePath();
    // Keeps the folder with its last backslash: in 'C:\Tools\pikorem-cli.exe' that is at index 8,
    // so 9 characters stay, 'C:\Tools\'. Without a backslash, npos + 1 wraps to 0 and the text
    // becomes empty.
    exe.resize(exe.find_last_of('\\') + 1);
    const std::string own = SettingsFilePathFor(fs, exe + "Pikorem.exe");
    // Compared in upper case because Windows paths ignore case: the same file typed with other
    // capitals must not be refused.
    if (AsciiUpper(own) != AsciiUpper(settings)) {
      PrintError(Say("タスクが実行する Pikorem.exe の設定ファイルではありません: ",
                     "the task runs Pikorem.exe, whose settings file is not ") +
                 Escaped(settings) + " (" + Escaped(own) + ")");
      return kExitError;
    }
#endif
    status = system->Install(*reading.schedule, settings, done);
  } else {
    status = system->Remove(settings, done);
  }
  if (!status.ok()) {
    PrintError(status.message());
    return kExitError;
  }
  Print(stdout, done);
  return std::fflush(stdout) == 0 ? kExitOk : kExitError;
}

// Whether the scheduled run goes on; the exit status when it does not.
std::optional<int> AskScheduled(FileServices& fs, const std::string& settings) {
  const ScheduledCheck check =
      CheckScheduledRun(fs, settings, static_cast<std::int64_t>(std::time(nullptr)));
  // Only kRefused counts as an error. The other verdicts that hold the run back give kExitOk, so
  // the system's scheduler doesn't see a failure when there was simply nothing to do. The reason
  // goes to standard error in both cases.
  if (check.verdict == ScheduledVerdict::kRun) return std::nullopt;
  PrintError(Escaped(check.why));
  return check.verdict == ScheduledVerdict::kRefused ? kExitError : kExitOk;
}

}  // namespace

// The options are tried in this order and the first one set decides. An empty result has two
// sources: a scheduled run that may go on, and a command line with none of these options.
std::optional<int> RunScheduleCommand(const Options& options, FileServices& fs,
                                      const std::string& settings) {
  if (options.schedule_show) return Show(fs, settings);
  if (options.schedule_install) return Change(fs, settings, true);
  if (options.schedule_remove) return Change(fs, settings, false);
  if (options.scheduled) return AskScheduled(fs, settings);
  return std::nullopt;
}

}  // namespace pikorem::cli
