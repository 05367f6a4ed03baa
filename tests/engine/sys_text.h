// The system's own texts as the engine hands them to the monitor: in the
// system's code page (Shift-JIS under a Japanese Windows), written here in UTF-8.
#pragma once

#include <string>

#include "support/system_text.h"

namespace pikorem::testing {

inline std::string Sys(const char* utf8) { return SystemText(utf8); }

}  // namespace pikorem::testing
