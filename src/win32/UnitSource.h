// TFormSource: shows how the live source folder text splits into folders;
// opened by the parameters dialog's "確認" button.
#pragma once

#include <windows.h>

#include "win32/controls.h"
#include "win32/dialog_window.h"

namespace pikorem {

namespace front {
class ParamEditor;
}  // namespace front

class TFormSource : public win32::DialogForm {
 public:
  enum : int { kListBox1 = 2001, kBitBtn1 };

  // The window is owned by `owner` (the main window), on which it is centred.
  explicit TFormSource(HWND owner);

  // The parameter editor whose source folder text the list shows.
  void SetEditor(const front::ParamEditor* editor) { editor_ = editor; }

  void FormShow();
  void BitBtn1Click();

  win32::ListBox ListBox1;
  win32::Button BitBtn1;

 protected:
  void OnShow() override { FormShow(); }
  HWND DefaultButton() const override { return BitBtn1.hwnd(); }
  HWND FirstFocus() const override { return BitBtn1.hwnd(); }

 private:
  const front::ParamEditor* editor_ = nullptr;
};

}  // namespace pikorem
