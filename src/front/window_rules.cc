#include "front/window_rules.h"

#include <algorithm>

#include "front/forms.h"
#include "front/list_rows.h"

namespace pikorem::front {

// Tests the last byte only: "!" sorts below "." and adds nothing, a letter gets the stop. An empty
// message stays empty, as back() needs a character.
std::string WithFinalStop(std::string message) {
  if (!message.empty() && NeedsFinalStop(static_cast<unsigned char>(message.back()))) {
    message += '.';
  }
  return message;
}

BarRange BarFor(int min, int max, int position) {
  // BarFor(0, 0, 0) gives 0 to 1 at position 0; a max below min is treated alike.
  if (max > min) return {min, max, position};
  return {min, min + 1, min};
}

int SecondPanelWidth(int bar, int needs) {
  // A bar narrower than status_keeps goes wholly to the first panel, leaving 0 here.
  const int keeps = std::min(forms::kMain.status_keeps, std::max(bar, 0));
  return std::max(0, std::min(needs, bar - keeps));
}

std::string RowTip(const ListRows& rows, std::size_t row, std::string_view line_break) {
  std::string tip(rows.Row(row));
  if (rows.Failed(row)) {
    const std::string_view reason = rows.Reason(row);
    if (!reason.empty()) {
      tip += line_break;
      tip += reason;
    }
  }
  return tip;
}

std::optional<std::string> SelectedRowStatus(const ListRows& rows, std::size_t row) {
  // The range test comes first, as the other two look the row up.
  if (row >= rows.size() || !rows.Failed(row) || rows.Reason(row).empty()) return std::nullopt;
  return std::string(rows.Reason(row));
}

std::string SaveLogFolder(std::string_view last_saved, std::string_view documents) {
  const std::size_t cut = last_saved.find_last_of("/\\");
  if (cut == std::string_view::npos) return std::string(documents);
  // The root keeps its separator ("/", "C:\\").
  const bool root = cut == 0 || (cut == 2 && last_saved[1] == ':');
  return std::string(last_saved.substr(0, root ? cut + 1 : cut));
}

}  // namespace pikorem::front
