#include "engine/ext_match.h"

#include "support/text.h"

namespace pikorem {

void UpperExtOf(std::string_view entry, std::string& out) {
  out.clear();
  const std::size_t at = LastDelimiter(".\\:", entry);
  if (at == 0 || entry[at - 1] != '.') return;
  out.assign(entry.substr(at - 1));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
}

}  // namespace pikorem
