// The one error type of the core: its message is the text the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace pikorem {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pikorem
