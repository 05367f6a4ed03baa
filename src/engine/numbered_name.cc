#include "engine/numbered_name.h"

#include <charconv>
#include <iterator>

#include "support/text.h"

namespace pikorem {

namespace {

// Where the extension of `path` starts as ExtOf finds it (path.size() when it
// has none), found by the same walk.
std::size_t ExtStart(std::string_view path) {
  const std::size_t last = LastDelimiter(".\\:", path);
  return last != 0 && path[last - 1] == '.' ? last - 1 : path.size();
}

// `name` read with its extension at `ext_start`: '_' and digits right before
// it. Digits are never the second byte of a Shift-JIS character; '_' can be,
// after a target that ends in half a character, whose series it still is.
std::optional<NumberedParts> ReadBefore(std::string_view name, std::size_t ext_start) {
  std::size_t digits = ext_start;
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == ext_start || digits == 0 || name[digits - 1] != '_') return std::nullopt;
  if (digits == 1 && ext_start == name.size()) return std::nullopt;  // no target has no name
  return NumberedParts{digits - 1, ext_start};
}

}  // namespace

void MakeNumberedName(std::string_view target, unsigned long long n, std::string& name) {
  const std::size_t ext = ExtStart(target);
  char digits[24];
  char* const end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
  name.assign(target.substr(0, ext));
  name += '_';
  name.append(digits, static_cast<std::size_t>(end - digits));
  name.append(target.substr(ext));
}

std::optional<NumberedParts> ReadNumberedName(std::string_view name) {
  return ReadBefore(name, ExtStart(name));
}

NumberedReadings ReadKeptNumberedName(std::string_view name) {
  NumberedReadings readings;
  auto add = [&](std::optional<NumberedParts> parts) {
    if (!parts) return;
    if (parts->ext_start == name.size()) {
      while (parts->stem_end > 0 &&
             (name[parts->stem_end - 1] == ' ' || name[parts->stem_end - 1] == '.')) {
        --parts->stem_end;
      }
      if (parts->stem_end == 0) return;  // no target has an empty name
    }
    readings.parts[readings.count++] = *parts;
  };
  const std::size_t ext = ExtStart(name);
  add(ReadBefore(name, ext));
  if (ext != name.size()) add(ReadBefore(name, name.size()));
  return readings;
}

}  // namespace pikorem
