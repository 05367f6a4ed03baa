/*
 * Measures how long backups have been missing, from the end of the last success or else from the
 * start of the first record. The pointers returned point into the caller's vector and hold only
 * while it is unchanged.
 */
#include "history/backup_warning.h"

namespace pikorem {

namespace {
constexpr std::int64_t kDay = 24 * 60 * 60;
}  // namespace

const RunRecord* LastRun(const std::vector<RunRecord>& records) {
  return records.empty() ? nullptr : &records.back();
}

const RunRecord* LastSuccess(const std::vector<RunRecord>& records) {
  for (auto at = records.rbegin(); at != records.rend(); ++at) {
    if (at->end == RunEnd::kDone) return &*at;
  }
  return nullptr;
}

std::optional<BackupWarning> WarningFor(const std::vector<RunRecord>& records, std::int64_t now,
                                        int warn_days) {
  if (warn_days <= 0 || records.empty()) return std::nullopt;
  const RunRecord* success = LastSuccess(records);
  // Records are appended as runs end: the first one's start is the oldest.
  const std::int64_t since = success != nullptr ? success->ended : records.front().started;
  const std::int64_t age = now - since;
  // With 7 days, an age of exactly 604800 seconds gives no warning and one second more gives days
  // = 7. A start time ahead of `now` makes the age negative and gives none either.
  if (age <= static_cast<std::int64_t>(warn_days) * kDay) return std::nullopt;
  return BackupWarning{age / kDay, success == nullptr};
}

}  // namespace pikorem
