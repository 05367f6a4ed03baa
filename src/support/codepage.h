// The code page of the text the core handles, as far as the path helpers need
// it: which bytes start a double-byte character. UTF-8 and single-byte code
// pages have no lead bytes that matter here (UTF-8 bytes never collide with
// ASCII). The core's text is UTF-8 on Windows and the host's bytes on POSIX;
// Shift-JIS remains where a POSIX locale is Shift-JIS, and in the tests, which
// set it to try the byte rules on every machine.
#pragma once

#include <cstddef>
#include <string_view>

namespace pikorem {

enum class CodePage { kSingleByte, kShiftJis };

// The code page the helpers use now. Starts as DetectSystemCodePage().
CodePage ActiveCodePage();

// Sets the code page the helpers use (start-up, tests).
void SetActiveCodePage(CodePage code_page);

// The code page of the core's text on the running system: POSIX, Shift-JIS when
// the locale's codeset is Shift-JIS, else single-byte; Windows, single-byte
// (UTF-8), whatever the system's code page.
CodePage DetectSystemCodePage();

// The code page of a POSIX locale codeset name: Shift-JIS for "SHIFT_JIS",
// "SHIFT-JIS", "SJIS", "CP932" and "WINDOWS-31J" (any case), else single-byte.
CodePage CodePageOfCodeset(std::string_view codeset);

// True when `byte` starts a double-byte character in `code_page`.
inline bool IsLeadByte(CodePage code_page, unsigned char byte) {
  return code_page == CodePage::kShiftJis &&
         ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

// The one step of every byte walk over a string in the system's code page: the
// index of the character after the one that starts at `s[i]`. A lead byte
// takes its trail byte along; a lead byte at the very end stands alone.
inline std::size_t NextChar(CodePage code_page, std::string_view s, std::size_t i) {
  return i + (IsLeadByte(code_page, static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1);
}

}  // namespace pikorem
