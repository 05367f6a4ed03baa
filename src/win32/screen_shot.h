// A window as the screen shows it, written to a file: the pictures of the
// README and of the window tests. Not used by the program itself.
#pragma once

#include <windows.h>

#include <string>

namespace pikorem::win32 {

// Writes the screen's pixels under `window` (its frame too) to the 24-bit BMP
// file `file`, once what the window drew has reached the screen; false when
// the file could not be written.
bool ShootWindow(HWND window, const std::string& file);

}  // namespace pikorem::win32
