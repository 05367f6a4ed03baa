// The main window's place and size, kept in a section of the settings file
// that the documented settings never use (kMainGeometrySetting,
// params/settings_table.h):
//
//   [Window]
//   MainGeometry=100,80,598,513      left, top, width, height of the outer
//                                    frame, in pixels; ",max" after them
//                                    when the window was maximised
//
// A kept place that does not fit the screen the window opens on (another
// monitor, a lower resolution) is brought back onto it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pikorem {
class FileServices;
}  // namespace pikorem

namespace pikorem::front {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct WindowGeometry {
  Rect frame;
  bool maximized = false;
  bool operator==(const WindowGeometry&) const = default;
};

// The setting's text of `geometry`, and back; none when `text` is not one (a
// width or height below 1, a number out of range, anything more).
std::string FormatGeometry(const WindowGeometry& geometry);
std::optional<WindowGeometry> ParseGeometry(std::string_view text);

// `frame` moved, and shrunk where it is larger, so that it lies within
// `screen` (the screen's available area).
Rect FitToScreen(const Rect& frame, const Rect& screen);

// The setting's text as kept (empty when there is none), and writing it; a
// failed write throws Error("<settings file> に書き込めません").
std::string ReadGeometryText(FileServices& fs, const std::string& settings_file);
void WriteGeometryText(FileServices& fs, const std::string& settings_file, const std::string& text);

}  // namespace pikorem::front
