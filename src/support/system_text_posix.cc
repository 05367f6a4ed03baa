#include <string>
#include <string_view>

#include "support/system_text.h"

namespace pikorem {

// The system's strings are UTF-8 here, like the sources.
std::string Utf8ToSystem(std::string_view utf8) { return std::string(utf8); }

}  // namespace pikorem
