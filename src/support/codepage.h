// The system's multi-byte code page, as far as the path helpers need it: which
// bytes start a double-byte character. UTF-8 and single-byte code pages have no
// lead bytes that matter here (UTF-8 bytes never collide with ASCII).
#pragma once

#include <cstddef>
#include <string_view>

namespace pikorem {

enum class CodePage { kSingleByte, kShiftJis };

// The code page the helpers use now. Starts as DetectSystemCodePage().
CodePage ActiveCodePage();

// Sets the code page the helpers use (start-up, tests).
void SetActiveCodePage(CodePage code_page);

// The code page of the running system: Shift-JIS when the system code page is
// CP932 (Windows) or the locale's codeset is Shift-JIS (POSIX), else single-byte.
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
