// The history of runs: one line per run in a text file of the history folder,
// appended whole by every program that runs a backup (the windows, the
// console runner, scheduled runs), read by the history window, --history, the
// warning about an old last backup and the rule that tells whether a
// scheduled run is due.
//
// The file is UTF-8, one run a line, tab-separated fields that a person can
// read: the start and the end (UTC), the trigger, the end, then key=value
// fields (exit status, the counts, the bytes, the destination, the kept log's
// name). A line that a reader cannot take whole (one that a killed writer cut
// short, a line of a later version's unknown form) is skipped; the others
// stay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/run_record.h"
#include "support/status.h"

namespace pikorem {

class FileServices;

// The history's file in its folder.
inline constexpr char kHistoryFileName[] = "history.txt";

// The folder of the history for the settings file `settings_file` (a drive
// path): beside it (portable copy, Windows, build tree), a folder named after
// it ("C:\Tools\PikoremHistory" for "C:\Tools\Pikorem.Ini"), or
// $XDG_STATE_HOME/pikorem (default ~/.local/state/pikorem) for the installed
// programs' settings file in the user's configuration folder. No final '\'.
std::string HistoryFolder(FileServices& fs, const std::string& settings_file);

class RunHistory {
 public:
  RunHistory(FileServices& fs, std::string folder);

  // Adds `record` at the end, the folder made when missing: one whole line,
  // never torn, never mixed with another program's record written at the same
  // moment.
  Status Append(const RunRecord& record);

  // Every record, oldest first. A missing history is an empty one; a history
  // that cannot be read gives what it has (nothing) and says why in `status`.
  std::vector<RunRecord> Read(Status* status = nullptr) const;

  const std::string& folder() const { return folder_; }
  // The path of a file of the history folder.
  std::string PathOf(std::string_view name) const;

 private:
  FileServices& fs_;
  std::string folder_;
};

// A record as its line of the history file, with the line end; and back. The
// parse gives false for a line that is not a whole record.
std::string RecordLine(const RunRecord& record);
bool ParseRecordLine(std::string_view line, RunRecord& record);

}  // namespace pikorem
