// Each run's log kept as a file of the history folder (the text a window saves
// with "ログを保存…": the lines, the reasons, the summary), named with the run's
// local date and time and its end ("20270103-193005-done.log"); the newest
// runs' logs are kept, the older ones removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/run_record.h"
#include "support/status.h"

namespace pikorem {

class FileServices;

// The name of the log of `record`, before a clash with another run of the
// same second is settled.
std::string KeptLogName(const RunRecord& record);

// True for a name KeptLogName gives (numbered ones too).
bool IsKeptLogName(std::string_view name);

// Writes `text` as the log of `record` into `folder` (made when missing), sets
// record.log_file to its name, then removes the oldest logs so that `keep`
// remain. `keep` 0 keeps none: nothing is written and log_file stays empty.
Status KeepLog(FileServices& fs, const std::string& folder, RunRecord& record,
               std::string_view text, int keep);

// The names of the logs in `folder`, oldest first.
std::vector<std::string> KeptLogs(FileServices& fs, const std::string& folder);

}  // namespace pikorem
