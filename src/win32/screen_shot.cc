/*
 * Forces a full repaint, waits for it to reach the display, then copies the window's rectangle out
 * of the screen's own DC. Another window lying on top is therefore pictured too. The pixels land
 * in a DIB section whose memory goes to the file unchanged after the two headers.
 */
#include "win32/screen_shot.h"

#include <cstdio>

namespace pikorem::win32 {

bool ShootWindow(HWND window, const std::string& file) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
  GdiFlush();
  // Wine hands what was drawn to the display server while the program looks
  // for messages; it looks, without handling any, and the server draws.
  for (int i = 0; i < 20; ++i) {
    MSG pending;
    PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Sleep(10);
  }
  RECT r{};
  GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as BMP files keep it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  // BMP rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes and gets 304.
  // The DIB section lays out its rows the same way, so one write covers them all.
  const DWORD stride = ((width * 3) + 3) & ~3;
  const DWORD size = stride * height;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + size;
  bool written = false;
  if (FILE* out = fopen(file.c_str(), "wb")) {
    written = fwrite(&header, sizeof header, 1, out) == 1 &&
              fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, out) == 1 &&
              fwrite(bits, 1, size, out) == size;
    // fclose comes first in the condition so that the file is closed even after a failed write,
    // and an error in the last flush counts.
    written = fclose(out) == 0 && written;
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}

}  // namespace pikorem::win32
