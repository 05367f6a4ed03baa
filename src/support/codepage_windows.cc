#include <windows.h>

#include "support/codepage.h"

namespace pikorem {

CodePage DetectSystemCodePage() {
  // CP932 is Shift-JIS with Microsoft's additions; its lead-byte ranges are the
  // ones the helpers know. A Shift-JIS code page under another number shows
  // itself by the lead byte of '表' (0x95).
  const UINT acp = GetACP();
  if (acp == 932) return CodePage::kShiftJis;
  if (IsDBCSLeadByteEx(acp, 0x95) && IsDBCSLeadByteEx(acp, 0xE0) && !IsDBCSLeadByteEx(acp, 0xA1)) {
    return CodePage::kShiftJis;
  }
  return CodePage::kSingleByte;
}

}  // namespace pikorem
