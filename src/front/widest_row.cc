#include "front/widest_row.h"

#include "front/list_rows.h"

namespace pikorem::front {

std::size_t DisplayColumns(std::string_view text) {
  // The core's strings are UTF-8 (on Windows too), where a character of three
  // or four bytes is a wide one.
  std::size_t columns = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      ++columns;
    } else if (byte >= 0xE0) {
      columns += 2;
    } else if (byte >= 0xC0) {
      ++columns;
    }  // continuation bytes take no room of their own
  }
  return columns;
}

void WidestRow::Reset() {
  row_ = -1;
  columns_ = 0;
}

bool WidestRow::Add(const ListRows& rows, std::size_t from, std::size_t to) {
  bool changed = false;
  for (std::size_t i = from; i < to; ++i) {
    const std::string_view text = rows.Row(i);
    // A row cannot take more columns than it has bytes, so most rows are
    // passed over without counting.
    if (row_ >= 0 && text.size() <= columns_) continue;
    const std::size_t columns = DisplayColumns(text);
    if (row_ < 0 || columns > columns_) {
      columns_ = columns;
      row_ = static_cast<long long>(i);
      changed = true;
    }
  }
  return changed;
}

}  // namespace pikorem::front
