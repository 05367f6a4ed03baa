// The window's edge between the core's texts and the system's wide functions:
// the core keeps every text (names, paths, statuses) in UTF-8, the window draws
// and reads in UTF-16. Every text that crosses goes through here,
// so a name the system's code page cannot spell is shown and read back as it is.
#pragma once

#include <string>
#include <string_view>

namespace pikorem::win32 {

// A text of the core in UTF-16.
std::wstring Wide(std::string_view text);
// A UTF-16 text of the system (a control's text, a picked path) as the core
// keeps it.
std::string Narrow(std::wstring_view text);
// Fills a buffer of `capacity` UTF-16 units that the system hands over (a list
// asking for a row's text) with `text`, cut to fit, never inside a character,
// and ending with a zero.
void CopyWide(std::string_view text, wchar_t* buffer, int capacity);

}  // namespace pikorem::win32
