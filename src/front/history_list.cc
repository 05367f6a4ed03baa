/*
 * Turns the stored run records into the texts of the history window and of the main window's
 * start. Load() fills three vectors that share one index, and the row methods read them without a
 * bounds check, so an index must be below size().
 */
#include "front/history_list.h"

#include <algorithm>
#include <utility>

#include "history/backup_warning.h"
#include "history/history_settings.h"
#include "history/history_texts.h"
#include "history/run_history.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem::front {

HistoryList::HistoryList(FileServices& fs, std::string settings_file)
    : fs_(fs), settings_file_(std::move(settings_file)) {}

void HistoryList::Load() {
  Status status;
  records_ = RunHistory(fs_, HistoryFolder(fs_, settings_file_)).Read(&status);
  // The history is read oldest first; reversing before the loop below keeps records, rows and
  // reasons in the same order.
  std::reverse(records_.begin(), records_.end());
  rows_.clear();
  reasons_.clear();
  read_ = status.ok();
  error_ = read_ ? std::string() : status.message();
  for (const RunRecord& record : records_) {
    rows_.push_back(Utf8ToSystem(HistoryLine(record)));
    reasons_.push_back(Utf8ToSystem(EndText(record.end)));
  }
}

std::string HistoryList::NoRunText() const {
  return read_ ? SystemText("まだ実行していません。") : error_;
}

bool HistoryList::Failed(std::size_t index) const {
  const RunRecord& record = records_[index];
  // A run that ended as done is marked too when its summary counts failures; its reason is then
  // still the text of that end.
  return record.end != RunEnd::kDone || HasFailures(record.summary);
}

std::string HistoryList::LogOf(std::size_t index, bool* kept) const {
  const RunRecord& record = records_[index];
  std::string text;
  const bool there =
      !record.log_file.empty() &&
      fs_.ReadTextFile(WithBackslash(HistoryFolder(fs_, settings_file_)) + record.log_file, text)
          .ok();
  if (kept != nullptr) *kept = there;
  if (there) return text;
  // An empty name means that no log was kept for the run; a name whose file cannot be read, for
  // whatever cause, is told as a removed log.
  return record.log_file.empty()
             ? SystemText("この実行のログは残していません。")
             : SystemText("この実行のログは削除されました (新しい実行のログだけを残します)。");
}

StartNotice StartNoticeFor(FileServices& fs, const std::string& settings_file, std::int64_t now) {
  const std::vector<RunRecord> records = RunHistory(fs, HistoryFolder(fs, settings_file)).Read();
  StartNotice notice;
  // No run yet: the status bar stays as it always was at start.
  if (!records.empty()) notice.status = Utf8ToSystem(LastBackupText(records));
  const HistorySettings settings = ReadHistorySettings(fs, settings_file);
  // Asked even when there are no records, so WarningFor decides about an empty history; the
  // records are passed oldest first, unlike in HistoryList.
  if (const std::optional<BackupWarning> warning = WarningFor(records, now, settings.warn_days)) {
    notice.warning = Utf8ToSystem(WarningText(*warning));
  }
  return notice;
}

}  // namespace pikorem::front
