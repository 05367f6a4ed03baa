/*
 * Turns a window's place into one line of text and back, keeps that text in the settings file and
 * fits a frame to a screen. The text is left,top,width,height, followed by a fifth part when the
 * window is maximized. Parsing gives a complete geometry or none, so a damaged setting cannot
 * yield a half-filled one. Reading and writing handle the plain text; parsing and formatting it
 * are left to the caller.
 */
#include "front/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "front/front_texts.h"
#include "params/settings_table.h"
#include "support/error.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem::front {

namespace {

constexpr std::string_view kMaximized = "max";
// Far beyond any desktop; keeps sums of two values inside an int.
constexpr int kMostPixels = 1 << 20;

std::optional<int> ParseNumber(std::string_view text) {
  const std::string trimmed = TrimBlanks(std::string(text));
  int value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
  // from_chars stops at the first character that is no digit, so a stop before the end refuses
  // "12px"; a number too large for an int comes back as an error.
  if (trimmed.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value < -kMostPixels || value > kMostPixels) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatGeometry(const WindowGeometry& geometry) {
  const Rect& f = geometry.frame;
  std::string text = std::to_string(f.left) + "," + std::to_string(f.top) + "," +
                     std::to_string(f.width) + "," + std::to_string(f.height);
  if (geometry.maximized) text += "," + std::string(kMaximized);
  return text;
}

std::optional<WindowGeometry> ParseGeometry(std::string_view text) {
  std::vector<std::string_view> parts;
  // Empty parts are kept: "1,,3,4" has four parts and fails at the second, and "1,2,3,4," has an
  // empty fifth part, which is refused too.
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 4 && parts.size() != 5) return std::nullopt;
  int values[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<int> value = ParseNumber(parts[i]);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  WindowGeometry geometry{{values[0], values[1], values[2], values[3]}, false};
  // Left and top may be negative, since a desktop can extend left of or above its origin; a size
  // must be at least 1.
  if (geometry.frame.width < 1 || geometry.frame.height < 1) return std::nullopt;
  if (parts.size() == 5) {
    if (TrimBlanks(std::string(parts[4])) != kMaximized) return std::nullopt;
    geometry.maximized = true;
  }
  return geometry;
}

Rect FitToScreen(const Rect& frame, const Rect& screen) {
  if (screen.width < 1 || screen.height < 1) return frame;  // no screen known
  Rect fitted = frame;
  // The size is cut first, which keeps the upper bound of each clamp below from falling under the
  // lower one, as std::clamp requires. On a screen from 0 with width 1920, a frame at 1800 with
  // width 400 moves to 1520; a width of 2500 becomes 1920, placed at 0.
  fitted.width = std::min(frame.width, screen.width);
  fitted.height = std::min(frame.height, screen.height);
  fitted.left = std::clamp(frame.left, screen.left, screen.left + screen.width - fitted.width);
  fitted.top = std::clamp(frame.top, screen.top, screen.top + screen.height - fitted.height);
  return fitted;
}

std::string ReadGeometryText(FileServices& fs, const std::string& settings_file) {
  return fs.ReadProfileString(settings_file, kMainGeometrySetting.section, kMainGeometrySetting.key,
                              kMainGeometrySetting.fallback);
}

void WriteGeometryText(FileServices& fs, const std::string& settings_file,
                       const std::string& text) {
  // A failed write is thrown as an Error that starts with the settings file's path.
  if (!fs.WriteProfileString(settings_file, kMainGeometrySetting.section, kMainGeometrySetting.key,
                             text)
           .ok()) {
    throw Error(settings_file + SystemText(front_texts::kCannotWrite));
  }
}

}  // namespace pikorem::front
