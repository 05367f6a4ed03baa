// What both windows show of the run history: the 履歴 window's runs, newest
// first, a run that did not end well marked as the result log marks a failed
// line; the log of a run, or why it is not there; and the main window's
// status at start with the warning when the last successful backup is old.
// Texts in the system's code page, as the windows take them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "front/list_rows.h"
#include "history/run_record.h"

namespace pikorem {
class FileServices;
}  // namespace pikorem

namespace pikorem::front {

class HistoryList : public ListRows {
 public:
  HistoryList(FileServices& fs, std::string settings_file);

  // Reads the history afresh; when it cannot be read there are no rows, and
  // NoRunText() says why.
  void Load();
  // What the log pane shows when there is no run: that none has run yet, or
  // why the history could not be read.
  std::string NoRunText() const;

  // --- ListRows: one row a run, newest first: its local time, its end, the
  // trigger, the counts, the bytes, the time it took, the destination.
  std::size_t size() const override { return rows_.size(); }
  std::string_view Row(std::size_t index) const override { return rows_[index]; }
  // A run that did not end "done"; the reason is its end ("失敗", "中止" ...).
  bool Failed(std::size_t index) const override;
  std::string_view Reason(std::size_t index) const override { return reasons_[index]; }

  const RunRecord& Record(std::size_t index) const { return records_[index]; }

  // The log of run `index` as it was kept; when it is not there (removed as
  // older than the newest kept, or never kept), a line that says so, and
  // `kept` false.
  std::string LogOf(std::size_t index, bool* kept = nullptr) const;

 private:
  FileServices& fs_;
  std::string settings_file_;
  std::vector<RunRecord> records_;  // newest first
  std::vector<std::string> rows_;
  std::vector<std::string> reasons_;
  std::string error_;
  bool read_ = true;
};

// The main window at start: the status bar's "前回のバックアップ: <date time>
// <end>" (empty before the first run) and, when the last successful run is older than [History]
// WarnDays=, the question whether to back up now. `now` in seconds since 1970 (UTC).
struct StartNotice {
  std::string status;
  std::optional<std::string> warning;
};
StartNotice StartNoticeFor(FileServices& fs, const std::string& settings_file, std::int64_t now);

}  // namespace pikorem::front
