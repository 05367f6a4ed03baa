#include "win32/dialog_window.h"

#include "win32/wide_text.h"

#include <iterator>
#include <map>
#include <vector>

namespace pikorem::win32 {

namespace {

// What a control inside a group box tells its parent belongs to the dialog.
LRESULT CALLBACK GroupProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wparam, lparam);
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT: {
      // A group box leaves its inside to what lies below; its own controls
      // (themed ones draw their parent's background) find the dialog's colour.
      RECT inside{};
      GetClientRect(hwnd, &inside);
      FillRect(reinterpret_cast<HDC>(wparam), &inside, GetSysColorBrush(COLOR_BTNFACE));
      if (message == WM_ERASEBKGND) return 1;
      return DefSubclassProc(hwnd, message, wparam, lparam);
    }
    case WM_NCHITTEST:
      // A group box lets the mouse through to what lies below it; this one
      // holds its controls itself.
      return HTCLIENT;
    default:
      return DefSubclassProc(hwnd, message, wparam, lparam);
  }
}

bool IsPushButton(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, static_cast<int>(std::size(name)));
  if (lstrcmpiW(name, WC_BUTTONW) != 0) return false;
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

struct ThreadWindows {
  HWND except;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM data) {
  auto* windows = reinterpret_cast<ThreadWindows*>(data);
  // Windows already disabled are left out, so ShowModal enables again just what it disabled
  // itself. With two dialogs open, closing the inner one leaves the main window disabled for the
  // outer one.
  if (hwnd != windows->except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    windows->found.push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

void DialogForm::CreateFrame(HWND owner, const char* caption, DWORD style, DWORD ex_style,
                             int width, int height, bool client_size) {
  if (client_size) {
    RECT rect{0, 0, width, height};
    // The rectangle grows outwards from the origin, so left and top turn negative and the size is
    // a difference. With 3-pixel borders and a 20-pixel caption, 300 x 200 becomes {-3, -23, 303,
    // 203}, a window of 306 x 226.
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  CreateWindowOfClass("PikoremDialog", Text(caption), style, ex_style, CW_USEDEFAULT, CW_USEDEFAULT,
                      width, height, owner, nullptr);
}

LRESULT DialogForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETFONT:
      // The controls made on the dialog take its font.
      return reinterpret_cast<LRESULT>(DialogFont());
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Labels and buttons take the dialog's colour.
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
      // What the dialog manager sends for Enter (IDOK) and Escape (IDCANCEL,
      // which does nothing).
      if (lparam == 0 && LOWORD(wparam) == IDOK) PressEnter();
      return 0;
    case WM_CLOSE:
      // The message is not passed on, as default handling would destroy the window; it is only
      // hidden and can be shown again.
      Close(kResultNone);
      return 0;
    // Remembers the focused control on leaving and gives the focus back on return, or to the first
    // tab stop if that control is gone. Default handling would put the focus on the dialog window
    // itself.
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd(), focus)) last_focus_ = focus;
      } else if (last_focus_ && IsWindow(last_focus_) && IsChild(hwnd(), last_focus_)) {
        SetFocus(last_focus_);
      } else if (HWND first = GetNextDlgTabItem(hwnd(), nullptr, FALSE)) {
        SetFocus(first);
      }
      return 0;
    default:
      return Form::HandleMessage(message, wparam, lparam);
  }
}

void DialogForm::PressEnter() {
  HWND focus = GetFocus();
  if (focus && IsChild(hwnd(), focus) && IsPushButton(focus)) {
    if (IsWindowEnabled(focus)) SendMessageW(focus, BM_CLICK, 0, 0);
    return;
  }
  bool handled = false;
  Guard([&] { handled = OnEnter(focus); });
  if (handled) return;
  HWND button = DefaultButton();
  if (button && IsWindowVisible(button) && IsWindowEnabled(button)) {
    SendMessageW(button, BM_CLICK, 0, 0);
  }
}

void DialogForm::PlaceFirstTime() {
  if (placed_) return;
  placed_ = true;
  // The anchor may be a child control; its top-level window is what counts. A minimised one has no
  // useful position, so the dialog is then centred without it.
  HWND anchor = anchor_ ? GetAncestor(anchor_, GA_ROOT) : nullptr;
  if (placement_ == Placement::kOverAnchor && anchor && IsWindow(anchor) && !IsIconic(anchor)) {
    CenterOn(anchor);
  } else {
    CenterOn(nullptr);
  }
}

int DialogForm::ShowModal() {
  if (showing_) return kResultNone;
  showing_ = true;
  closing_ = false;
  result_ = kResultNone;
  // Every other window of the program waits: also the dialog this one was
  // opened from.
  ThreadWindows others{hwnd(), {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&others));
  for (HWND window : others.found) EnableWindow(window, FALSE);

  PlaceFirstTime();
  Guard([this] { OnShow(); });
  last_focus_ = FirstFocus();
  ShowWindow(hwnd(), SW_SHOW);
  SetActiveWindow(hwnd());
  if (HWND first = last_focus_ ? last_focus_ : GetNextDlgTabItem(hwnd(), nullptr, FALSE)) {
    SetFocus(first);
  }

  MSG msg;
  bool quit = false;
  while (!closing_ && hwnd()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (!IsDialogMessageW(hwnd(), &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // The windows come back before this one goes, so that the one below takes
  // the activation.
  for (auto it = others.found.rbegin(); it != others.found.rend(); ++it) {
    if (IsWindow(*it)) EnableWindow(*it, TRUE);
  }
  if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
  showing_ = false;
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return result_;
}

void DialogForm::Close(int result) {
  if (!showing_) {
    ShowWindow(hwnd(), SW_HIDE);
    return;
  }
  result_ = result;
  closing_ = true;
  // Wakes the loop when it waits for a message.
  PostMessageW(hwnd(), WM_NULL, 0, 0);
}

void ControlGroup::Create(const Args& args) {
  GroupBox::Create(args);
  SetWindowLongPtrW(hwnd(), GWL_STYLE, GetWindowLongPtrW(hwnd(), GWL_STYLE) | WS_CLIPCHILDREN);
  SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                    GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  SetWindowSubclass(hwnd(), GroupProc, 1, 0);
}

TextLabel::Args TextLabel::Of(HWND parent, int id, const front::forms::Item& item) {
  return {.parent = parent,
          .id = id,
          .text = Text(item.text),
          .left = item.place.left,
          .top = item.place.top};
}

void TextLabel::Create(const Args& args) {
  const std::string& text = args.text;
  const int x = args.left, y = args.top;
  Label::Create({.at = {args.parent, args.id, {x, y, 0, 0}}, .text = text});
  if (args.font) SetFont(args.font);
  HFONT shown = reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, shown);
  SIZE size{};
  const std::wstring wide = Wide(text);
  GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  Move(x, y, size.cx, size.cy);
}

HFONT DialogFontOfHeight(int pixels) {
  static std::map<int, HFONT> fonts;
  HFONT& font = fonts[pixels];
  if (!font) {
    LOGFONTW spec{};
    GetObjectW(DialogFont(), sizeof spec, &spec);
    spec.lfHeight = -pixels;
    font = CreateFontIndirectW(&spec);
  }
  return font;
}

RECT PlaceOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // A RECT is laid out as two points, so both corners are converted from screen coordinates in one
  // call.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace pikorem::win32
