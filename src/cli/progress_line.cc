/*
 * Builds the text of a progress line and cuts it to a given number of columns. FormatProgress puts
 * the percentage and time left, or the number found, before the status; FitToColumns then shortens
 * such a line from the middle. Widths come from walking the text with CharLength and CharWidth, in
 * the code page the caller passes. Nothing here keeps state between calls.
 */
#include "cli/progress_line.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "support/system_text.h"

namespace pikorem::cli {

namespace {

// Byte length of the character that starts at `text[i]`.
std::size_t CharLength(std::string_view text, std::size_t i, CodePage code_page) {
  if (code_page == CodePage::kShiftJis) return NextChar(code_page, text, i) - i;
  // For the width on a terminal the single-byte code page is read as UTF-8.
  const auto byte = static_cast<unsigned char>(text[i]);
  // Only the lead byte is examined. A stray continuation byte (0x80 to 0xBF) counts as one
  // character, so a walk over malformed text still advances.
  std::size_t length = 1;
  if (byte >= 0xF0) {
    length = 4;
  } else if (byte >= 0xE0) {
    length = 3;
  } else if (byte >= 0xC0) {
    length = 2;
  }
  // A sequence cut off by the end of the text is clamped to the bytes left, which keeps callers'
  // indexes within the text.
  return std::min(length, text.size() - i);
}

std::size_t CharWidth(std::size_t length, CodePage code_page) {
  if (code_page == CodePage::kShiftJis) return length == 2 ? 2 : 1;
  return length >= 3 ? 2 : 1;
}

}  // namespace

std::size_t CountPrefixLength(std::string_view status) {
  const auto digits = [&status](std::size_t i) {
    while (i < status.size() && status[i] >= '0' && status[i] <= '9') ++i;
    return i;
  };
  const std::size_t slash = digits(0);
  if (slash == 0 || slash >= status.size() || status[slash] != '/') return 0;
  const std::size_t end = digits(slash + 1);
  // For "12/120  a.txt" the slash is at 2 and the digits end at 6, so the result is 8, both blanks
  // included.
  if (end == slash + 1 || status.substr(end, 2) != "  ") return 0;
  return end + 2;
}

std::string FormatTimeLeft(long long position, long long maximum, double elapsed_seconds) {
  // These guards keep the division below from a zero position. A finished count gives "0:00" even
  // with no time elapsed.
  if (position <= 0 || maximum <= position || elapsed_seconds <= 0) {
    return position >= maximum && maximum > 0 ? "0:00" : "--:--";
  }
  // Assumes the remaining files take as long on average as those done: 30 of 120 after 20 seconds
  // leaves 20 * 90 / 30 = 60, shown as "1:00".
  const double left =
      elapsed_seconds * static_cast<double>(maximum - position) / static_cast<double>(position);
  const long long total = std::llround(left);
  const long long hours = total / 3600;
  const long long minutes = total / 60 % 60;
  const long long seconds = total % 60;
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
  }
  return text;
}

std::string FormatProgress(const ProgressState& state) {
  std::string line;
  if (state.copying) {
    // Integer division rounds down, so 119 of 120 shows 99% and 100% waits for the last file. An
    // empty list counts as complete.
    const long long percent = state.maximum > 0 ? state.position * 100 / state.maximum : 100;
    const std::string left = FormatTimeLeft(state.position, state.maximum, state.elapsed_seconds);
    line =
        std::to_string(percent) + "% " +
        (CurrentLanguage() == Language::kJapanese ? SystemText("残り ") + left : left + " left") +
        "  ";
  } else {
    line = Say("検索中 ", "searching, found ") + std::to_string(state.found) + Say("件", "") + "  ";
  }
  line += state.status;
  return line;
}

std::size_t DisplayWidth(std::string_view text, CodePage code_page) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLength(text, i, code_page);
    width += CharWidth(length, code_page);
    i += length;
  }
  return width;
}

std::string FitToColumns(std::string_view text, std::size_t keep, std::size_t columns,
                         CodePage code_page) {
  if (DisplayWidth(text, code_page) <= columns) return std::string(text);
  // `keep` counts bytes and must end on a character boundary, because the tail is decoded afresh
  // from there.
  keep = std::min(keep, text.size());
  std::string_view head = text.substr(0, keep);
  std::string_view tail = text.substr(keep);
  const std::string_view mark = "...";
  const std::size_t used = DisplayWidth(head, code_page) + mark.size();
  // Also taken when head and mark fill the columns exactly, leaving none for the tail. The result
  // then carries no mark.
  if (used >= columns) {
    // Not even the head fits: cut it from the right, character by character.
    std::string out;
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t length = CharLength(text, i, code_page);
      const std::size_t w = CharWidth(length, code_page);
      if (width + w > columns) break;
      out.append(text.substr(i, length));
      width += w;
      i += length;
    }
    return out;
  }
  // Character starts of the tail, found from its beginning (Shift-JIS trail
  // bytes cannot be told apart when walking backwards).
  std::vector<std::size_t> starts;
  std::vector<std::size_t> widths;
  for (std::size_t i = 0; i < tail.size();) {
    const std::size_t length = CharLength(tail, i, code_page);
    starts.push_back(i);
    widths.push_back(CharWidth(length, code_page));
    i += length;
  }
  // Cannot wrap around, since `used` is below `columns` here.
  std::size_t room = columns - used;
  std::size_t first = starts.size();
  // With an 8-byte ASCII head and 20 columns, `used` is 11 and the last 9 columns of the tail
  // stay. A double-width character that no longer fits ends the walk, leaving one column unused.
  while (first > 0 && widths[first - 1] <= room) {
    room -= widths[first - 1];
    --first;
  }
  std::string out(head);
  out += mark;
  if (first < starts.size()) out.append(tail.substr(starts[first]));
  return out;
}

}  // namespace pikorem::cli
