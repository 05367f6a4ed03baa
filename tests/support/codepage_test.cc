/*
 * Checks which codeset names select the Shift-JIS code page and which byte values count as the
 * first of a double-byte character.
 */
#include "support/codepage.h"

#include <gtest/gtest.h>

namespace pikorem {
namespace {

TEST(CodePageDetectionTest, ShiftJisCodesetNamesInAnyCase) {
  for (const char* name : {"SHIFT_JIS", "Shift_JIS", "shift-jis", "SJIS", "sjis", "CP932", "cp932",
                           "WINDOWS-31J", "Windows-31J"}) {
    EXPECT_EQ(CodePageOfCodeset(name), CodePage::kShiftJis) << name;
  }
  // Names must match as a whole, so "SJIS2" fails; EUC-JP, though multi-byte, also falls back to
  // kSingleByte, as does an empty name.
  for (const char* name : {"UTF-8", "EUC-JP", "ANSI_X3.4-1968", "ISO-8859-1", "", "SJIS2"}) {
    EXPECT_EQ(CodePageOfCodeset(name), CodePage::kSingleByte) << name;
  }
}

TEST(CodePageDetectionTest, LeadBytesOfShiftJis) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsLeadByte(CodePage::kShiftJis, static_cast<unsigned char>(b)), lead) << b;
    EXPECT_FALSE(IsLeadByte(CodePage::kSingleByte, static_cast<unsigned char>(b))) << b;
  }
}

}  // namespace
}  // namespace pikorem
