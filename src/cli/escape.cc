#include "cli/escape.h"

#include <algorithm>

namespace pikorem::cli {

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool NeedsEscape(std::string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t plain = 0;  // start of the bytes not yet appended
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsControl(text[i])) continue;
    out.append(text.substr(plain, i - plain));
    const auto byte = static_cast<unsigned char>(text[i]);
    const char sequence[] = {'\\', '#', static_cast<char>('0' + (byte >> 6)),
                             static_cast<char>('0' + ((byte >> 3) & 7)),
                             static_cast<char>('0' + (byte & 7))};
    out.append(sequence, sizeof sequence);
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

}  // namespace pikorem::cli
