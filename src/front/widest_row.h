// The row of a list that takes the most room on screen, followed as rows are
// added, so that a list of a million rows is measured once per row (and most
// rows not at all): a list scrolls sideways as far as its widest row reaches.
#pragma once

#include <cstddef>
#include <string_view>

namespace pikorem::front {

class ListRows;

// How many character cells `text` (UTF-8) takes in a fixed-pitch
// font, where a Japanese character takes two.
std::size_t DisplayColumns(std::string_view text);

class WidestRow {
 public:
  // The list was emptied.
  void Reset();
  // Rows [from, to) of `rows` were added; true when the widest row changed.
  bool Add(const ListRows& rows, std::size_t from, std::size_t to);
  // The widest row so far; -1 when there is none.
  long long row() const { return row_; }

 private:
  long long row_ = -1;
  std::size_t columns_ = 0;
};

}  // namespace pikorem::front
