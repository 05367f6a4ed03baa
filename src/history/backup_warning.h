// When the window warns at start that backups have stopped: the last
// successful run (one that ended "done") is more than WarnDays days old, or
// there was none since the history's first run that long ago. A history
// without any run gives no warning (nothing has been set up yet), and neither
// does WarnDays 0.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "history/run_record.h"

namespace pikorem {

struct BackupWarning {
  // Whole days since the last successful run, or since the first run when
  // none succeeded.
  std::int64_t days = 0;
  bool never_succeeded = false;
};

// `records` oldest first, as RunHistory::Read gives them; `now` the current
// time in the same seconds.
std::optional<BackupWarning> WarningFor(const std::vector<RunRecord>& records, std::int64_t now,
                                        int warn_days);

// The newest record, newest successful record; null when there is none.
const RunRecord* LastRun(const std::vector<RunRecord>& records);
const RunRecord* LastSuccess(const std::vector<RunRecord>& records);

}  // namespace pikorem
