// TFormVersion: the version dialog, opened from the main window's help menu.
#pragma once

#include <windows.h>

#include "win32/controls.h"
#include "win32/dialog_window.h"

namespace pikorem {

class TFormVersion : public win32::DialogForm {
 public:
  enum : int {
    kOKBtn = 3001,
    kBevel1,
    kImage1,
    kLabel1,
    kLabel2,
    kLabel3,
    kLabel4,
    kLabel5,
    kLabel6,
    kLabel7,
    kLabel8,
  };

  // The window is owned by `owner` (the main window); it is centred on the
  // screen.
  explicit TFormVersion(HWND owner);

  HWND Bevel1 = nullptr;
  win32::TextLabel Label2;
  HWND Image1 = nullptr;
  win32::TextLabel Label7, Label8, Label1, Label6, Label4, Label3, Label5;
  win32::Button OKBtn;

 protected:
  HWND DefaultButton() const override { return OKBtn.hwnd(); }
  HWND FirstFocus() const override { return OKBtn.hwnd(); }
};

}  // namespace pikorem
