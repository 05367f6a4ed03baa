#include "cli/escape.h"

#include <cstdint>
#include <cstring>

namespace pikorem::cli {

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Whether any of the eight bytes in `word` is a control character: a byte
// below 0x20, or 0x7F. (Each test may also flag a byte above a flagged one,
// never miss one: enough to send a word to the byte-wise loop.)
bool WordHasControl(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const std::uint64_t below_space = (word - 0x20 * kOnes) & ~word & kHighs;
  const std::uint64_t del = word ^ (0x7F * kOnes);
  const std::uint64_t is_del = (del - kOnes) & ~del & kHighs;
  return (below_space | is_del) != 0;
}

// The index of the first control character of `text` at or after `from`, or
// its size. Eight bytes at a time: this runs over every line the runner prints.
std::size_t NextControl(std::string_view text, std::size_t from) {
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (WordHasControl(word)) break;
  }
  for (; i < text.size(); ++i) {
    if (IsControl(text[i])) return i;
  }
  return text.size();
}

}  // namespace

bool NeedsEscape(std::string_view text) { return NextControl(text, 0) != text.size(); }

void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t plain = 0;  // start of the bytes not yet appended
  for (std::size_t i = NextControl(text, 0); i < text.size(); i = NextControl(text, i + 1)) {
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
