// The result log as a window shows it: the engine's lines in their order, the
// failed ones marked with their reason, the failures that have no line of
// their own (folders that could not be read, source folders that do not
// exist), each with its kind and reason, and the run's summary once it is over.
// The lines are kept packed (PathList), so a log of a million lines costs
// about their bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/path_list.h"
#include "engine/run_monitor.h"
#include "front/list_rows.h"

namespace pikorem::front {

class ResultLog : public ListRows {
 public:
  using Kind = RunMonitor::Failure;
  // A failure without a line of its own.
  struct Unlisted {
    Kind kind;
    std::string path;
    std::string reason;
  };

  void Clear();
  void Add(std::string_view line);
  // Marks the newest line as failed with `reason`; false when there is none.
  bool MarkLastFailed(std::string reason);
  void AddUnlisted(Kind kind, std::string path, std::string reason);
  // The summary line of the run that made this log (empty until it is over),
  // and its short form for a status bar without room for it (ShortSummaryText).
  void SetSummary(std::string summary, std::string short_summary = {}) {
    summary_ = std::move(summary);
    short_summary_ = std::move(short_summary);
  }
  const std::string& summary() const { return summary_; }
  const std::string& short_summary() const { return short_summary_; }

  std::size_t size() const override { return lines_.size(); }
  std::string_view Row(std::size_t index) const override { return lines_[index]; }
  bool Failed(std::size_t index) const override;
  std::string_view Reason(std::size_t index) const override;

  // The failed lines, ascending.
  const std::vector<std::size_t>& failed_rows() const { return failed_; }
  const std::vector<Unlisted>& unlisted() const { return unlisted_; }
  // Every failure: failed lines and failures without a line.
  std::size_t FailureCount() const { return failed_.size() + unlisted_.size(); }

  // The first failed line after `current` among the first `shown` lines; from
  // the top when there is no current line or no failed line after it. None
  // when no shown line failed.
  std::optional<std::size_t> NextFailure(std::optional<std::size_t> current,
                                         std::size_t shown) const;

 private:
  PathList lines_;
  std::vector<std::size_t> failed_;   // ascending
  std::vector<std::string> reasons_;  // one per failed line
  std::vector<Unlisted> unlisted_;
  std::string summary_;
  std::string short_summary_;
};

}  // namespace pikorem::front
