// Names may hold control characters (a newline, a tab). Written as they are,
// one result would span two lines and a dry-run line would gain a column, so
// the console runner writes them as "\#ooo", three octal digits, the way rsync
// does. A backslash stays as it is: it is the separator of the drive paths
// that every line holds.
#pragma once

#include <string>
#include <string_view>

namespace pikorem::cli {

// True when `text` holds a byte that AppendEscaped changes.
bool NeedsEscape(std::string_view text);

// Appends `text` to `out`, every byte below 0x20 and the byte 0x7F written as
// "\#ooo". No other byte changes, so multi-byte characters pass whole (no lead
// or trail byte is a control byte).
void AppendEscaped(std::string& out, std::string_view text);

// `text` escaped as AppendEscaped does.
std::string Escaped(std::string_view text);

}  // namespace pikorem::cli
