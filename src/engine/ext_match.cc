#include "engine/ext_match.h"

#include "support/codepage.h"

namespace pikorem {

namespace {

bool IsExtDelimiter(char c) { return c == '.' || c == '\\' || c == ':'; }

// The 0-based index of the last '.', '\' or ':' that is not a trail byte, or
// npos (the rule of LastDelimiter, without its per-byte set search: this runs
// for every entry of a listing).
std::size_t LastExtDelimiter(std::string_view s) {
  const CodePage code_page = ActiveCodePage();
  if (code_page == CodePage::kSingleByte) {
    // No trail bytes: the last delimiter can be found from the end.
    for (std::size_t i = s.size(); i > 0; --i) {
      if (IsExtDelimiter(s[i - 1])) return i - 1;
    }
    return std::string_view::npos;
  }
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); i = NextChar(code_page, s, i)) {
    if (IsExtDelimiter(s[i])) found = i;
  }
  return found;
}

}  // namespace

void UpperExtOf(std::string_view entry, std::string& out) {
  out.clear();
  const std::size_t at = LastExtDelimiter(entry);
  if (at == std::string_view::npos || entry[at] != '.') return;
  out.assign(entry.substr(at));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
}

}  // namespace pikorem
