#include "support/status_windows.h"

#include <windows.h>

#include <string>

#include "support/system_text.h"
#include "support/wide_text_windows.h"

namespace pikorem {

Status FromWin32Error(unsigned long code) {
  // The window speaks Japanese whatever the system's own language is.
  if (CurrentLanguage() == Language::kJapanese) {
    return Status::Failure(static_cast<int>(code), JapaneseReason(static_cast<int>(code)));
  }
  // In English, whatever the system's own language is; where the system has
  // no English text for the code, in its own. In UTF-8, as every text of the core.
  wchar_t* text = nullptr;
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD size = FormatMessageW(kFlags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                              reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (size == 0) {
    size = FormatMessageW(kFlags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  }
  std::string message = size > 0 && text != nullptr ? Utf8(std::wstring_view(text, size))
                                                    : "Win32 error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  // The system's messages end in a line break.
  while (!message.empty() && static_cast<unsigned char>(message.back()) <= ' ') message.pop_back();
  return Status::Failure(static_cast<int>(code), std::move(message));
}

}  // namespace pikorem
