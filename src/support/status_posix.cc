#include "support/status_posix.h"

#include <cstring>

#include "support/system_text.h"

namespace pikorem {

namespace {

// strerror_r comes in two forms: the GNU one returns the text, the XSI one
// fills the buffer and returns 0.
[[maybe_unused]] const char* MessageOf(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* MessageOf(const char* text, const char*) { return text; }

}  // namespace

Status FromErrno(int code) {
  // Not the C library's message under the process's locale: the window speaks
  // Japanese under any locale, the console runner the language it chose.
  if (CurrentLanguage() == Language::kJapanese) {
    return Status::Failure(code, Utf8ToSystem(JapaneseReason(code)));
  }
  char buffer[256] = "";
  return Status::Failure(code, MessageOf(::strerror_r(code, buffer, sizeof buffer), buffer));
}

}  // namespace pikorem
