// What the program's dialogs share beyond the control wrappers: each is a form
// shown modally in a message loop of its own (which may run inside a run's
// message pump) with the other windows of the program disabled meanwhile, and
// the keyboard of a dialog (Tab, arrows, mnemonics). Escape never closes it;
// Enter presses the button that has the focus, else the dialog's default
// button where it has one. A dialog is placed once, at its first showing
// (centred on its anchor window or on the screen), and keeps its place.
#pragma once

#include <windows.h>

#include <string>

#include "win32/controls.h"

namespace pikorem::win32 {

class DialogForm : public Form {
 public:
  // Modal results: a dialog closed by its close box returns kResultNone.
  static constexpr int kResultNone = 0;
  static constexpr int kResultOk = IDOK;

  enum class Placement { kOverAnchor, kOnScreen };

  // Shows the dialog and runs its message loop until it is closed. A WM_QUIT
  // met in the loop ends it and is posted again for the outer loop.
  int ShowModal();
  // Ends the modal showing with `result`.
  void Close(int result);
  bool Showing() const { return showing_; }

  // The window that kOverAnchor centres the dialog on (the main window).
  void set_anchor(HWND anchor) { anchor_ = anchor; }

 protected:
  explicit DialogForm(Placement placement) : placement_(placement) {}

  // Makes the window, owned by `owner`: `width` x `height` is its outer size,
  // or its client area's size when `client_size` is set. `caption` is UTF-8.
  void CreateFrame(HWND owner, const char* caption, DWORD style, DWORD ex_style, int width,
                   int height, bool client_size);

  // Before the window appears, at each showing.
  virtual void OnShow() {}
  // Enter while `focus` (not a push button) has the focus; true when handled.
  virtual bool OnEnter(HWND /*focus*/) { return false; }
  // The button Enter presses when no button has the focus; null for none.
  virtual HWND DefaultButton() const { return nullptr; }
  // The control that has the focus when the dialog opens; null for the first
  // in the tab order.
  virtual HWND FirstFocus() const { return nullptr; }

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void PressEnter();
  void PlaceFirstTime();

  Placement placement_;
  HWND anchor_ = nullptr;
  HWND last_focus_ = nullptr;  // given back when the dialog is activated again
  bool placed_ = false;
  bool showing_ = false;
  bool closing_ = false;
  int result_ = kResultNone;
};

// A group box that holds controls of its own, placed in its client area: their
// notifications go on to the dialog, and Tab walks into it.
class ControlGroup : public GroupBox {
 public:
  void Create(const Args& args);
};

// A label as wide and high as its text in its font (the dialog's, or `font`).
class TextLabel : public Label {
 public:
  struct Args {
    HWND parent = nullptr;
    int id = 0;
    std::string text{};
    int left = 0, top = 0;  // its size is its text's
    HFONT font = nullptr;   // null: the dialog's
  };
  // The label that `item` of a form's description places: its text, at its
  // place's top left.
  static Args Of(HWND parent, int id, const front::forms::Item& item);
  void Create(const Args& args);
};

// The dialogs' font at another height.
HFONT DialogFontOfHeight(int pixels);

// The rectangle of `control` in its parent's client area.
RECT PlaceOf(HWND control);

}  // namespace pikorem::win32
