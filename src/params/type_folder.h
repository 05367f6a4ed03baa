// What a type folder may be called: one folder name below the destination,
// or empty for none. Anything else would write beside the destination or
// elsewhere ('..', 'a\b', 'D:x'), out of the reach of the run's lock.
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// Why `name` cannot be a type folder, in the program's language; empty when
// it can.
std::string TypeFolderRefusal(std::string_view name);

}  // namespace pikorem
