#include "win32/wide_text.h"

#include <windows.h>

#include <algorithm>

#include "support/system_text.h"

namespace pikorem::win32 {

namespace {

// The core's texts are in the form its own literals take: UTF-8 where its file
// services use the wide functions, the system's code page where they still
// use the code-page ones.
UINT CorePage() {
  static const UINT page = SystemText("\xc3\xa9") == "\xc3\xa9" ? CP_UTF8 : CP_ACP;
  return page;
}

}  // namespace

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CorePage(), 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CorePage(), 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CorePage(), 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CorePage(), 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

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
