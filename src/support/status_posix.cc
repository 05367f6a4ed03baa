#include <cstring>

#include "support/status.h"

namespace pikorem {

namespace {

// strerror_r comes in two forms: the GNU one returns the text, the XSI one
// fills the buffer and returns 0.
[[maybe_unused]] const char* MessageOf(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* MessageOf(const char* text, const char*) { return text; }

}  // namespace

Status Status::FromErrno(int code) {
  char buffer[256] = "";
  return Failure(code, MessageOf(::strerror_r(code, buffer, sizeof buffer), buffer));
}

}  // namespace pikorem
