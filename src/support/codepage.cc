#include "support/codepage.h"

#include <array>
#include <atomic>
#include <string>

#include "support/text.h"

namespace pikorem {

namespace {

// The code page is asked for on every multi-byte-aware helper call, so it is
// detected once and then only read.
std::atomic<CodePage>& Active() {
  static std::atomic<CodePage> active{DetectSystemCodePage()};
  return active;
}

}  // namespace

CodePage ActiveCodePage() { return Active().load(std::memory_order_relaxed); }

void SetActiveCodePage(CodePage code_page) { Active().store(code_page, std::memory_order_relaxed); }

CodePage CodePageOfCodeset(std::string_view codeset) {
  // The names under which C libraries report Shift-JIS and its Microsoft
  // variant CP932.
  static constexpr std::array<std::string_view, 5> kShiftJisNames = {
      "SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932", "WINDOWS-31J"};
  const std::string upper = AsciiUpper(codeset);
  for (std::string_view name : kShiftJisNames) {
    if (upper == name) return CodePage::kShiftJis;
  }
  return CodePage::kSingleByte;
}

}  // namespace pikorem
