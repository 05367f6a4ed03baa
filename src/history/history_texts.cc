/*
 * Turns run records and backup warnings into short texts for people, with Say choosing between the
 * Japanese and the English wording. One test of failure serves both the counts and the notice, so
 * what is named first and whether the notice is urgent follow the same rule. The functions only
 * read their arguments and return new strings. The last-backup text relies on its caller to pass
 * the records oldest first.
 */
#include "history/history_texts.h"

#include <cstdio>

#include "history/history_time.h"
#include "support/system_text.h"

namespace pikorem {

namespace {

// Wider than kFailed: a run that ended as kDone or kStopped counts as failed too when HasFailures
// finds something in its summary.
bool Failed(const RunRecord& record) {
  return record.end == RunEnd::kFailed || record.end == RunEnd::kRefused ||
         HasFailures(record.summary);
}

std::string Count(const char* japanese, const char* english, std::size_t n) {
  return Say(japanese, english) + " " + std::to_string(n);
}

std::string BytesText(std::uint64_t bytes) {
  char text[40];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
  } else {
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // Stops at the last unit, so the index stays within the four names and larger values remain in
    // TB. 1572864 bytes start as 1536 KB, are divided once more and print as "1.5 MB".
    while (value >= 1024 && unit < 3) {
      value /= 1024;
      ++unit;
    }
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  }
  return text;
}

}  // namespace

std::string EndText(RunEnd end) {
  switch (end) {
    case RunEnd::kDone:
      return Say("完了", "done");
    case RunEnd::kStopped:
      return Say("中止", "stopped");
    case RunEnd::kRefused:
      return Say("実行せず", "refused");
    // Leaves the switch for the return below it, which also serves a value outside the enum.
    case RunEnd::kFailed:
      break;
  }
  return Say("失敗", "failed");
}

std::string CountsText(const RunRecord& record) {
  const RunSummary& s = record.summary;
  const std::string separator = Say("、", ", ");
  const std::string failures = FailuresText(s);
  // Numbered copies are added to the plain ones: copied 118 and numbered 2 read as 120.
  const std::string copied = Count("コピー", "copied", s.copied + s.numbered);
  return Failed(record) ? failures + separator + copied : copied + separator + failures;
}

std::optional<Notice> NoticeFor(const RunRecord& record, bool notify_success) {
  const bool failed = Failed(record);
  if (!failed && !notify_success) return std::nullopt;
  Notice notice;
  notice.title = "ピコレム";
  notice.urgent = failed;
  std::string lead;
  switch (record.end) {
    case RunEnd::kDone:
      lead = Say("バックアップ完了", "Backup done");
      break;
    case RunEnd::kStopped:
      lead = Say("バックアップ中止", "Backup stopped");
      break;
    case RunEnd::kRefused:
      lead = Say("バックアップできませんでした", "Backup not run");
      break;
    case RunEnd::kFailed:
      lead = Say("バックアップ失敗", "Backup failed");
      break;
  }
  notice.body = lead + ": " + CountsText(record);
  return notice;
}

std::string HistoryLine(const RunRecord& record) {
  const RunSummary& s = record.summary;
  std::string line = LocalDateTime(record.started);
  line += "  ";
  line += EndText(record.end);
  line += "  ";
  line += TriggerName(record.trigger);
  line += "  ";
  line += CountsText(record);
  // CountsText ends without a separator, so these two counts bring their own.
  line += Say("、最新のまま ", ", current ") + std::to_string(s.current);
  line += Say("、コピーしない ", ", not copied ") + std::to_string(s.not_copied);
  line += "  ";
  line += BytesText(s.bytes_copied);
  line += "  ";
  // Taken from the two stored whole-second times, not from s.elapsed.
  line += std::to_string(record.ended - record.started) + Say(" 秒", " s");
  line += "  ";
  line += record.destination;
  return line;
}

std::string LastBackupText(const std::vector<RunRecord>& records) {
  const std::string lead = Say("前回のバックアップ: ", "Last backup: ");
  if (records.empty()) return lead + Say("なし", "none");
  // The latest run whatever its end: a failed or refused one is shown as such, not passed over for
  // an earlier success.
  const RunRecord& last = records.back();
  return lead + LocalDateTime(last.started) + " " + EndText(last.end);
}

std::string WarningText(const BackupWarning& warning) {
  const std::string days = std::to_string(warning.days);
  if (warning.never_succeeded) {
    return Say("バックアップが ", "No backup has succeeded for ") + days +
           Say(" 日間成功していません。今すぐバックアップしますか?", " days. Back up now?");
  }
  return Say("最後にバックアップが成功してから ", "The last successful backup was ") + days +
         Say(" 日たちました。今すぐバックアップしますか?", " days ago. Back up now?");
}

}  // namespace pikorem
