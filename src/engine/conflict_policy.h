// The conflict policies of the parameters (what a copy does when its target
// is there already) and the comparison "overwrite when newer" makes.
#pragma once

#include <cstdint>

namespace pikorem {

enum ConflictPolicy { kDoNotCopy = 0, kOverwriteWhenNewer = 1, kOverwrite = 2, kNumberedName = 3 };

// Whether `policy` copies at all (no policy selected copies nothing).
inline bool Copies(int policy) { return policy >= kDoNotCopy && policy <= kNumberedName; }

// DOS date-times compare as dates and times when read unsigned: the year sits
// in the top bits, and from 2044 on it reaches the sign bit.
inline bool NewerThan(std::int32_t a, std::int32_t b) {
  return static_cast<std::uint32_t>(a) > static_cast<std::uint32_t>(b);
}

}  // namespace pikorem
