#include "win32/wide_text.h"

#include <windows.h>

#include <algorithm>

#include "support/wide_text_windows.h"

namespace pikorem::win32 {

// The core's texts are UTF-8; what no UTF-8 spells (a lone surrogate in a
// name the system gives) is shown with U+FFFD in its place.
std::wstring Wide(std::string_view text) { return pikorem::Wide(text); }

std::string Narrow(std::wstring_view text) { return pikorem::Utf8(text); }

void CopyWide(std::string_view text, wchar_t* buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  const std::wstring wide = Wide(text);
  std::size_t n = std::min<std::size_t>(wide.size(), static_cast<std::size_t>(capacity) - 1);
  // A character of two units is not halved.
  if (n > 0 && n < wide.size() && IS_HIGH_SURROGATE(wide[n - 1])) --n;
  wide.copy(buffer, n);
  buffer[n] = L'\0';
}

}  // namespace pikorem::win32
