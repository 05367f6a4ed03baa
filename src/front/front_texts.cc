/*
 * Builds the question about short space from fixed texts and two byte counts made readable.
 */
#include "front/front_texts.h"

#include <cstdio>

#include "support/system_text.h"

namespace pikorem::front_texts {

std::string SizeText(std::uint64_t bytes) {
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // The second test stops at TB, the last unit, so larger values just grow: 2048 TB stays "2048.0
  // TB". For 1536 bytes the loop does not run and the text is "1.5 KB".
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string ShortSpaceQuestion(const std::string& destination, std::uint64_t needed,
                               std::uint64_t available) {
  (void)destination;
  return SystemText(kShortSpaceBefore) + SizeText(needed) + SystemText(kShortSpaceBetween) +
         SizeText(available) + SystemText(kShortSpaceAfter);
}

}  // namespace pikorem::front_texts
