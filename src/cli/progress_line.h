// The one-line progress display that the console runner redraws on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/codepage.h"

namespace pikorem::cli {

struct ProgressState {
  std::string_view status;     // the engine's current status text
  bool copying = false;        // the copy phase has set the progress range
  long long position = 0;      // files handled so far (copy phase)
  long long maximum = 0;       // files in the found list (copy phase)
  double elapsed_seconds = 0;  // since the copy phase began
  std::size_t found = 0;       // entries found so far (search phase)
};

// "37% 残り 1:05  <status>" while copying, "検索中 1234件  <status>" before.
// The status of the copy phase already holds the count k/N and the file.
std::string FormatProgress(const ProgressState& state);

// Length of the count at the start of a copy status ("12/120  "), 0 when
// there is none. The count is kept whole when a long line is cut.
std::size_t CountPrefixLength(std::string_view status);

// Remaining time as "m:ss" or "h:mm:ss"; "--:--" while it cannot be estimated.
std::string FormatTimeLeft(long long position, long long maximum, double elapsed_seconds);

// Columns that `text` takes on a terminal: a double-byte character (Shift-JIS)
// or a three- or four-byte UTF-8 sequence counts two, other characters one.
std::size_t DisplayWidth(std::string_view text, CodePage code_page);

// `text` cut to at most `columns` columns: the head `keep` bytes stay, and the
// rest loses characters from its left, marked by "...", so that the end of a
// long path (the file name) stays visible. Never cuts inside a character.
std::string FitToColumns(std::string_view text, std::size_t keep, std::size_t columns,
                         CodePage code_page);

}  // namespace pikorem::cli
