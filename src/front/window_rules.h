// Small rules both windows follow, written once: what the error display
// shows, how the progress bar shows an empty range, what a row's tooltip says
// and what the status says of a selected failed line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pikorem::front {

class ListRows;

// Whether the error display adds "." after a message ending in the character
// `last` (its code): not after "." or a character that sorts below it.
inline bool NeedsFinalStop(char32_t last) { return last > U'.'; }
// The message with its final stop (system code page, or UTF-8).
std::string WithFinalStop(std::string message);

// The progress bar as it is drawn: an empty range (nothing to copy) would make
// one bar busy and leave another full, so it shows as an empty bar instead.
struct BarRange {
  int min = 0, max = 0, position = 0;
};
BarRange BarFor(int min, int max, int position);

// The width of the status bar's second panel (the failures, the summary, the
// wait to close) in a bar `bar` pixels wide when its text and icon need
// `needs`: what it needs, as long as the first panel keeps its room
// (forms::kMain.status_keeps); cut otherwise (its tooltip then holds it whole).
int SecondPanelWidth(int bar, int needs);

// A row's tooltip: the row, and for a failed row its reason on a line of its
// own, after `line_break` ("\n" for Qt, "\r\n" for Win32).
std::string RowTip(const ListRows& rows, std::size_t row, std::string_view line_break);

// What the status shows while the result log's row `row` is selected: a failed
// line's reason, in the window itself and not only in a tooltip; none for
// other rows.
std::optional<std::string> SelectedRowStatus(const ListRows& rows, std::size_t row);

// Where "ログを保存…" opens: the folder of the file saved last (a host path,
// '/' or '\\' separated), or else the user's documents folder.
std::string SaveLogFolder(std::string_view last_saved, std::string_view documents);

}  // namespace pikorem::front
