/*
 * Ties the end of a run together: settings are read, the log is kept, the record is appended, and
 * a notice may be shown. Recording and notifying are separate calls, and each reads the settings
 * afresh.
 */
#include "history/run_recording.h"

#include <optional>

#include "history/history_settings.h"
#include "history/history_texts.h"
#include "history/kept_logs.h"
#include "history/notifier.h"
#include "history/run_history.h"
#include "support/file_services.h"
#include "support/system_text.h"

namespace pikorem {

RunEnd EndOfExit(int exit_status, bool began) {
  switch (exit_status) {
    case 0:
      return RunEnd::kDone;
    case 3:
      return RunEnd::kStopped;
    case 2:
      // The same status covers two cases, which only `began` can tell apart.
      return began ? RunEnd::kFailed : RunEnd::kRefused;
    default:
      return RunEnd::kFailed;
  }
}

int ExitStatusOf(const RunSummary& summary) {
  // In the console runner's order: a full destination before a stop.
  if (summary.destination_full) return 4;
  // A stop hides failures: a stopped run that also had some gives 3, not 1.
  if (summary.stopped) return 3;
  return HasFailures(summary) ? 1 : 0;
}

Status RecordRun(FileServices& fs, const std::string& settings_file, RunRecord& record,
                 std::string_view log_text) {
  const HistorySettings settings = ReadHistorySettings(fs, settings_file);
  const std::string folder = HistoryFolder(fs, settings_file);
  // Must come before Append, because it sets record.log_file, which goes into the history line.
  const Status kept = KeepLog(fs, folder, record, log_text, settings.keep);
  const Status appended = RunHistory(fs, folder).Append(record);
  // When both steps fail, the append's failure is the one returned.
  return appended.ok() ? kept : appended;
}

std::string HistoryFailureText(const Status& failure) {
  return Say("実行履歴を書き込めません: ", "cannot write the run history: ") + failure.message();
}

void NotifyRunEnd(Notifier& notifier, FileServices& fs, const std::string& settings_file,
                  const RunRecord& record) {
  // The last argument is only the default, so an explicit NotifySuccess= applies to scheduled runs
  // too.
  const HistorySettings settings =
      ReadHistorySettings(fs, settings_file, record.trigger == RunTrigger::kSchedule);
  if (const std::optional<Notice> notice = NoticeFor(record, settings.notify_success)) {
    (void)notifier.Notify(*notice);  // no bus, no service: the history has the run
  }
}

}  // namespace pikorem
