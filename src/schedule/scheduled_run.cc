/*
 * Decides whether a run started by the schedule goes ahead. CheckScheduledRun asks in order
 * whether the schedule can be read, whether a run is due by the history, whether the destination
 * exists and whether another run holds it; the first obstacle sets the reason and ends the check.
 * ScheduleStateOf asks only the due question, from the same settings and history.
 */
#include "schedule/scheduled_run.h"

#include <vector>

#include "history/run_history.h"
#include "params/settings_table.h"
#include "support/file_services.h"
#include "support/system_text.h"

namespace pikorem {

DueState ScheduleStateOf(FileServices& fs, const std::string& settings, std::int64_t now,
                         ScheduleReading& reading) {
  reading = ReadSchedule(fs, settings);
  const std::vector<RunRecord> records = RunHistory(fs, HistoryFolder(fs, settings)).Read();
  // A refused schedule is asked about as an empty one, so the caller must look at `reading` to
  // tell the two apart.
  return AskDue(reading.schedule.value_or(Schedule()), records, now, false);
}

ScheduledCheck CheckScheduledRun(FileServices& fs, const std::string& settings, std::int64_t now) {
  ScheduledCheck check;
  const ScheduleReading reading = ReadSchedule(fs, settings);
  if (!reading.schedule) {
    check.verdict = ScheduledVerdict::kRefused;
    check.why = Say("スケジュールの設定が読めないため実行しません: ",
                    "not run, a value of the schedule is refused: ") +
                reading.refused;
    return check;
  }
  const std::vector<RunRecord> records = RunHistory(fs, HistoryFolder(fs, settings)).Read();
  const DueState state = AskDue(*reading.schedule, records, now, false);
  // This branch and the next leave the verdict at its default, kNotDue.
  if (state.answer == DueAnswer::kNoSchedule) {
    check.why = Say("スケジュールがありません", "no schedule is set");
    return check;
  }
  if (state.answer == DueAnswer::kDoneSince) {
    // Dereferences last_time, so AskDue must set it together with kDoneSince.
    check.why = Say("実行の予定はありません (前回の予定 ", "no run is due (the last time, ") +
                LocalTimeText(*state.last_time) +
                Say(" の後に成功した実行があります)", ", has a successful run since)");
    return check;
  }
  const std::string destination = fs.ReadProfileString(
      settings, kDestDirSetting.section, kDestDirSetting.key, kDestDirSetting.fallback);
  // An empty destination skips both destination checks and ends in kRun.
  if (!destination.empty() && !fs.FolderExists(destination)) {
    check.verdict = ScheduledVerdict::kDestinationMissing;
    check.why = Say("保存先フォルダがないため実行しません: ",
                    "not run, the destination folder is missing: ") +
                destination;
    return check;
  }
  if (!destination.empty()) {
    // Asked only when due: the run writes the lock file then anyway.
    const LockAttempt attempt = fs.LockFolder(destination);
    // Only a lock held elsewhere stops the run; other outcomes of the attempt fall through to
    // kRun.
    if (attempt.held_elsewhere) {
      check.verdict = ScheduledVerdict::kInProgress;
      check.why = Say("別の実行が保存先に書き込み中です: その実行に任せます",
                      "another run is writing the destination: it is left to that run");
      return check;
    }
  }
  check.verdict = ScheduledVerdict::kRun;
  return check;
}

}  // namespace pikorem
