// The result log as text, for the clipboard and for "ログを保存…": one line per
// row, a failed row followed by a tab and its reason; the saved log ends with
// the failures that have no line (folders that could not be read, each with
// its reason after a tab; source folders that do not exist), then the run's
// summary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pikorem {
class FileServices;
}  // namespace pikorem

namespace pikorem::front {

class ResultLog;
class ListRows;

// The line end of a text file and of the clipboard on this system.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// Rows `rows` (ascending or not, each < rows.size()) of `list`, one per line.
std::string RowsText(const ListRows& list, const std::vector<std::size_t>& rows,
                     std::string_view line_end = kLineEnd);

// The whole log as it is saved.
std::string LogFileText(const ResultLog& log, std::string_view line_end = kLineEnd);

// The line that names a failure without a log line: its lead and path.
std::string UnlistedLine(const ResultLog& log, std::size_t index);

// Writes the whole log to the file `native_path` (a host path as a file
// dialog gives it) through the file services, replacing the file in one step.
// Throws Error naming the file and the reason when it cannot.
void SaveLog(const ResultLog& log, const std::string& native_path, FileServices& fs);

}  // namespace pikorem::front
