// The extension test of the search phase, done without a temporary string per
// entry: the filter compares ExtOf(AsciiUpper(entry)) with each filter item.
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// Sets `out` to ExtOf(AsciiUpper(entry)), reusing its buffer.
//
// Upper-casing changes only the bytes 'a'..'z', which are neither delimiters
// nor lead bytes of a double-byte character, so the extension can be found in
// the entry as it stands and only its bytes need upper-casing.
void UpperExtOf(std::string_view entry, std::string& out);

}  // namespace pikorem
