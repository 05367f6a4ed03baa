// The one error type of the core: its message is the text the user sees. The
// parameter model and the engine throw it when the user's action cannot go on
// (a settings file that cannot be written, a destination in use); a failure
// that the caller decides about is a Status instead (status.h says which is
// which).
#pragma once

#include <stdexcept>
#include <string>

namespace pikorem {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pikorem
