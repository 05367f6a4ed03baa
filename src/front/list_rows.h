// The rows of a list that a window shows by index (a virtual list: the window
// asks for the rows it draws and never copies the list). The rows are in the
// system's code page.
#pragma once

#include <cstddef>
#include <string_view>


namespace pikorem::front {

class ListRows {
 public:
  virtual ~ListRows() = default;
  // Every row the window may show now.
  virtual std::size_t size() const = 0;
  // Row `index` (< size()); valid until the list is emptied.
  virtual std::string_view Row(std::size_t index) const = 0;
  // Whether the row stands for a failure, and why (empty when no reason was given).
  virtual bool Failed(std::size_t) const { return false; }
  virtual std::string_view Reason(std::size_t) const { return {}; }
};

}  // namespace pikorem::front
