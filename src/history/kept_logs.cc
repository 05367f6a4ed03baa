/*
 * Keeps the log texts of runs as files and removes the oldest beyond a limit. The file name is the
 * only index: it carries the start time and the end of the run, and it is parsed again to find the
 * logs and to sort them. Writing comes before pruning, so the new log is counted among those kept.
 */
#include "history/kept_logs.h"

#include <algorithm>
#include <cstdio>

#include "history/history_time.h"
#include "support/file_services.h"
#include "support/text.h"

namespace pikorem {

namespace {

constexpr std::string_view kLogExt = ".log";

bool Digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Oldest first: by the date and time of the name; numbered names after the
// first of their second.
bool Older(const std::string& a, const std::string& b) {
  // The first 15 characters are the date and time. Within one second the shorter name goes first,
  // because a plain comparison would put "done-2.log" before "done.log" ('-' sorts before '.') and
  // "done-10.log" before "done-2.log".
  const std::string_view sa(a), sb(b);
  const int time = sa.substr(0, 15).compare(sb.substr(0, 15));
  if (time != 0) return time < 0;
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

std::string KeptLogName(const RunRecord& record) {
  const LocalTime t = ToLocal(record.started);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return stamp + std::string(EndName(record.end)) + std::string(kLogExt);
}

bool IsKeptLogName(std::string_view name) {
  // "YYYYMMDD-HHMMSS-<end>[-N].log"
  if (name.size() < 16 + kLogExt.size() || !name.ends_with(kLogExt)) return false;
  if (!Digits(name.substr(0, 8)) || name[8] != '-' || !Digits(name.substr(9, 6)) ||
      name[15] != '-') {
    return false;
  }
  // What lies between the 16 fixed characters and the extension: "20270103-193005-done-2.log" has
  // 26 characters, which leaves 6, "done-2".
  std::string_view end = name.substr(16, name.size() - 16 - kLogExt.size());
  // The end words contain no hyphen, so the first one can only start the number.
  if (const std::size_t dash = end.find('-'); dash != std::string_view::npos) {
    if (!Digits(end.substr(dash + 1))) return false;
    end = end.substr(0, dash);
  }
  return ParseEnd(end).has_value();
}

std::vector<std::string> KeptLogs(FileServices& fs, const std::string& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DirSearch> search = fs.Search(folder);
  DirEntry entry;
  while (search->Next(entry)) {
    // KeepLog deletes from this list, so this test is what spares subfolders and other files of
    // the folder, such as history.txt.
    if ((entry.attr & kAttrDirectory) == 0 && IsKeptLogName(entry.name)) {
      names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end(), Older);
  return names;
}

Status KeepLog(FileServices& fs, const std::string& folder, RunRecord& record,
               std::string_view text, int keep) {
  // Cleared first, so that each path without a written log leaves the name empty, even if the
  // caller's record already had one.
  record.log_file.clear();
  Status written;
  if (keep > 0) {
    if (Status made = fs.CreateFolders(folder); !made.ok()) return made;
    const std::string base = KeptLogName(record);
    std::string name = base;
    // A second run with the same start second and end gets "-2", the next "-3", instead of
    // overwriting the earlier log.
    for (int n = 2; fs.FileExists(WithBackslash(folder) + name); ++n) {
      name = base.substr(0, base.size() - kLogExt.size()) + "-" + std::to_string(n) +
             std::string(kLogExt);
    }
    written = fs.WriteTextFile(WithBackslash(folder) + name, text);
    if (written.ok()) record.log_file = name;
  }
  // Pruned whatever became of this run's log: the folder stays its size.
  const std::vector<std::string> logs = KeptLogs(fs, folder);
  const std::size_t kept = static_cast<std::size_t>(keep);
  // Adding to i avoids subtracting from an unsigned size when there are fewer logs than `keep`.
  // With 32 logs and 30 to keep, only indexes 0 and 1, the oldest, are removed.
  for (std::size_t i = 0; i + kept < logs.size(); ++i) {
    // Another program may have removed it a moment ago.
    (void)fs.RemoveFile(WithBackslash(folder) + logs[i]);
  }
  return written;
}

}  // namespace pikorem
