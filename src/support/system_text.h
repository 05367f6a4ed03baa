// The system's own texts (statuses, result-log suffixes, error messages) are
// written in UTF-8 in the sources, while every string the core handles is in
// the system's code page. SystemText turns such a literal into the system's code
// page once and hands out the converted text from then on.
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// `utf8` in the system's code page: unchanged where the code page is UTF-8
// (POSIX), converted to the ANSI code page on Windows. The reference stays valid
// for the life of the program. Characters the code page cannot hold become '?'.
const std::string& SystemText(const char* utf8);

// The conversion behind SystemText, uncached.
std::string Utf8ToSystem(std::string_view utf8);

}  // namespace pikorem
