/*
 * Hashes the bytes of a settings file's path into a name of fixed length, so none of the path's
 * own characters reach the name.
 */
#include "schedule/schedule_name.h"

#include <cstdint>
#include <cstdio>

namespace pikorem {

std::string ScheduleName(const std::string& prefix, const std::string& settings_file,
                         bool fold_case) {
  // FNV-1a: stable across builds and platforms, unlike std::hash.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : settings_file) {
    // With folding, c:/a.ini and C:\A.INI hash alike.
    if (fold_case && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (fold_case && c == '/') c = '\\';
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return prefix + hex;
}

}  // namespace pikorem
