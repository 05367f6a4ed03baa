#include <gtest/gtest.h>

#include <string>

#include "cli/escape.h"

namespace pikorem::cli {
namespace {

std::string ByteByByte(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      const char octal[] = {'\\',
                            '#',
                            static_cast<char>('0' + (byte >> 6)),
                            static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7)),
                            '\0'};
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}

// Lines are scanned several bytes at a time: every byte value, at every
// place in and across those steps, among bytes just outside the escaped ones
// (' ', '~', 0x80, 0xFF and UTF-8 text) is escaped exactly when it must be.
TEST(CliEscape, EveryByteAtEveryPlaceIsEscapedExactlyWhenItIsAControl) {
  for (const std::string filler :
       {"C:\\写真\\photo_2024-01.jpg\\abc", "~ \x80\xFF写真/a.jpg\\b ~ \x80\xFF"}) {
    for (int value = 0; value < 256; ++value) {
      for (std::size_t at = 0; at < filler.size(); ++at) {
        std::string text = filler;
        text.insert(at, 1, static_cast<char>(value));
        ASSERT_EQ(Escaped(text), ByteByByte(text)) << value << " at " << at;
        ASSERT_EQ(NeedsEscape(text), value < 0x20 || value == 0x7F) << value;
      }
    }
  }
  EXPECT_EQ(Escaped("a\nb\tc\x7F"), "a\\#012b\\#011c\\#177");
  EXPECT_EQ(Escaped(""), "");
}

}  // namespace
}  // namespace pikorem::cli
