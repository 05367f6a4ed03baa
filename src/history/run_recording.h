// What every front end does at the end of a run: keep its log, add its record
// to the history of its settings file. A history that cannot be written is
// told to the user and never stops a backup.
#pragma once

#include <string>
#include <string_view>

#include "history/run_record.h"
#include "support/status.h"

namespace pikorem {

class FileServices;
class Notifier;

// The end of a run by the exit status the console runner gives it (the
// windows use the same statuses): 0 done, 1 failed, 3 stopped; 2 refused when
// the run had not begun, failed when an error ended it.
RunEnd EndOfExit(int exit_status, bool began);

// The exit status of a run that began and ended with `summary`, as the
// console runner gives it: 3 stopped, 4 ended on a full destination, 1 with
// failures, else 0.
int ExitStatusOf(const RunSummary& summary);

// Keeps `log_text` as the run's log, as [History] Keep= says, and appends
// `record` (its log_file set) to the history of `settings_file`. The record is
// appended even when its log could not be kept; the first failure is given.
Status RecordRun(FileServices& fs, const std::string& settings_file, RunRecord& record,
                 std::string_view log_text);

// Tells of the end of `record`'s run through `notifier`, for a run that no
// window shows to the user: a failure always, a run that went well when
// [History] NotifySuccess= of `settings_file` says so (by default for the
// schedule's runs). No bus, no service: nothing, and no error.
void NotifyRunEnd(Notifier& notifier, FileServices& fs, const std::string& settings_file,
                  const RunRecord& record);

// "実行履歴を書き込めません: <reason>", in the system's code page.
std::string HistoryFailureText(const Status& failure);

}  // namespace pikorem
