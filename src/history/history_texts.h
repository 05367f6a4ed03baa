// What the history tells people, in UTF-8 and the current language: a run's
// end and counts, the notice at the end of a run without a window, the line
// of --history, the main window's "前回のバックアップ" and its warning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/backup_warning.h"
#include "history/run_record.h"

namespace pikorem {

// "完了", "中止", "実行せず", "失敗".
std::string EndText(RunEnd end);

// The counts that matter at a glance, failures first when there are any:
// "コピー 120、失敗 0"; "失敗 2、読めないフォルダ 1、失敗 計 3 件、コピー 118".
std::string CountsText(const RunRecord& record);

// A desktop notification: its title, its body, and whether it is urgent (a
// failure).
struct Notice {
  std::string title;  // "ピコレム"
  std::string body;   // "バックアップ完了: コピー 120、失敗 0"
  bool urgent = false;
};

// The notice for the end of `record`'s run, where no window shows it:
// failures always, a run that went well when `notify_success`.
std::optional<Notice> NoticeFor(const RunRecord& record, bool notify_success);

// One run as --history prints it: local start, end, trigger, the counts, the
// bytes copied, the time it took, the destination.
std::string HistoryLine(const RunRecord& record);

// The main window's status at start: "前回のバックアップ: 2027/01/03 19:30 完了"
// (or "なし").
std::string LastBackupText(const std::vector<RunRecord>& records);

// The warning's question: how many days, and whether to back up now.
std::string WarningText(const BackupWarning& warning);

}  // namespace pikorem
