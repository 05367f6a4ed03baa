/*
 * Failed rows are kept as ascending row numbers beside a parallel list of reasons, so finding a
 * row's reason is a binary search. The order holds because only the newest line can be marked, and
 * Clear empties both lists together with the lines they index.
 */
#include "front/result_log.h"

#include <algorithm>
#include <utility>

namespace pikorem::front {

void ResultLog::Clear() {
  lines_.Clear();
  failed_.clear();
  reasons_.clear();
  unlisted_.clear();
  summary_.clear();
  short_summary_.clear();
}

void ResultLog::Add(std::string_view line) { lines_.Add(line); }

bool ResultLog::MarkLastFailed(std::string reason) {
  if (lines_.empty()) return false;
  const std::size_t row = lines_.size() - 1;
  // A second failure of the same line replaces its reason, so no row is listed twice.
  if (failed_.empty() || failed_.back() != row) {
    failed_.push_back(row);
    reasons_.emplace_back();
  }
  reasons_.back() = std::move(reason);
  return true;
}

void ResultLog::AddUnlisted(Kind kind, std::string path, std::string reason) {
  unlisted_.push_back({kind, std::move(path), std::move(reason)});
}

bool ResultLog::Failed(std::size_t index) const {
  return std::binary_search(failed_.begin(), failed_.end(), index);
}

std::string_view ResultLog::Reason(std::size_t index) const {
  const auto it = std::lower_bound(failed_.begin(), failed_.end(), index);
  if (it == failed_.end() || *it != index) return {};
  return reasons_[static_cast<std::size_t>(it - failed_.begin())];
}

// With failures at 2, 5 and 9 and 8 rows shown, current 2 gives 5, and current 5 finds only the
// unshown 9 and wraps to 2.
std::optional<std::size_t> ResultLog::NextFailure(std::optional<std::size_t> current,
                                                  std::size_t shown) const {
  if (failed_.empty() || failed_.front() >= shown) return std::nullopt;
  if (current) {
    const auto next = std::upper_bound(failed_.begin(), failed_.end(), *current);
    if (next != failed_.end() && *next < shown) return *next;
  }
  return failed_.front();
}

}  // namespace pikorem::front
