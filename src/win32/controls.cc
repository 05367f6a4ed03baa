/*
 * Wraps Win32 windows and system controls in C++ objects, so that forms deal with objects and
 * callbacks instead of handles and messages. Window::Procedure is the hub: it finds the object
 * behind a handle, offers a control's notifications to that control's Reflect, and gives what is
 * not claimed to the window's own HandleMessage. Windows of our own classes are tied to their
 * object by the window's user data, system controls by a window property. The callbacks run from
 * Reflect go through Guard, which turns an exception into an error message. Text goes to and from
 * the system through Wide and Narrow.
 */
#include "win32/controls.h"

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <utility>

#include "front/forms.h"
#include "front/log_text.h"
#include "front/window_rules.h"
#include "support/system_text.h"
#include "win32/wide_text.h"

namespace pikorem::win32 {

namespace {

// The message a parent sends a control of ours to draw itself (WM_DRAWITEM
// reflected), and the property that leads from a control window to its wrapper.
constexpr wchar_t kWrapperProperty[] = L"PikoremControl";

// Being called at all proves that the family exists, so the arguments are not looked at; `found`
// is the address of the caller's bool.
int CALLBACK FoundFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration: one match is enough.
  return 0;
}

bool HasFamily(const std::wstring& family) {
  // DEFAULT_CHARSET together with a face name lists that family in whatever character sets it has,
  // so only the name decides.
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // At most LF_FACESIZE - 1 characters are copied into a zeroed structure, so the name stays
  // terminated even when it is cut.
  wcsncpy(wanted.lfFaceName, family.c_str(), LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, FoundFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The first family of `families` the system has (the last one otherwise: the
// font mapper then picks what it can).
HFONT MakeFont(const std::vector<const char*>& families, int pixels) {
  std::wstring chosen;
  for (const char* family : families) {
    chosen = Wide(family);
    if (HasFamily(chosen)) break;
  }
  // The negative height asks for the height of the characters, not of the line: 12 pixels are
  // passed as -12, and the resulting line may be taller than 12. LineHeight gives the real line.
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FIXED_PITCH | FF_MODERN, chosen.c_str());
}

void DefaultErrorDisplay(const std::string& text) {
  // Task-modal: every window of the program is disabled until it is dismissed.
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(Text(kTitle)).c_str(),
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// GetKeyState tells the key's state as of the message being handled, not of this instant. The high
// bit means held down; the low bit is only the toggle state.
bool ControlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

// ---------------------------------------------------------------------------

const std::string& Text(const char* utf8) { return SystemText(utf8); }

// In a menu text, what follows a tab is set in a column of its own at the right. This only shows
// the key's name; it does not make the key work.
std::wstring MenuCaption(const front::forms::Entry& entry) {
  std::string caption = Text(entry.caption);
  if (entry.key != front::forms::Key::kNone) {
    caption += '\t';
    caption += front::forms::KeyName(entry.key);
  }
  return Wide(caption);
}

// Made at the first call and kept until the program ends. All callers share the handle, so none
// may delete it.
HFONT MainFont() {
  static const HFONT font = MakeFont(front::forms::FontFamilies(false), front::forms::kFontPixels);
  return font;
}

// Cached and shared like MainFont, but chosen from the other list of families.
HFONT DialogFont() {
  static const HFONT font = MakeFont(front::forms::FontFamilies(true), front::forms::kFontPixels);
  return font;
}

// Gives the ascent plus the descent of the font, without the extra leading between lines. The old
// font goes back into the context before it is released, since a font still selected cannot be
// properly deleted.
int LineHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight;
}

// Icons are loaded once per resource and size and then shared, so callers must not destroy them. A
// failed load is remembered as null and not tried again, so callers have to check the result.
HICON Picture(int id, int size) {
  static std::map<std::pair<int, int>, HICON> loaded;
  // try_emplace adds an entry only where there is none; `added` is therefore true just for the
  // first request of this pair.
  auto [at, added] = loaded.try_emplace({id, size}, nullptr);
  if (added) {
    at->second = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                               IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  }
  return at->second;
}

// ---------------------------------------------------------------------------

std::string ErrorText(const std::string& message) { return front::WithFinalStop(message); }

// Returns a reference, so that a caller can put another display in place of the message box. An
// empty function is allowed: ShowError then shows nothing.
ErrorDisplay& ErrorDisplayHook() {
  static ErrorDisplay hook = DefaultErrorDisplay;
  return hook;
}

void ShowError(const std::string& message) {
  const std::string text = ErrorText(message);
  if (ErrorDisplayHook()) ErrorDisplayHook()(text);
}

// Runs a callback on behalf of a window procedure. An exception must not unwind through the
// system's frames that called the procedure, so it ends here as a message. Only types derived from
// std::exception are caught.
void Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

// ---------------------------------------------------------------------------
// Window

Window::~Window() {
  // The link is cut before the window goes. DestroyWindow still sends messages, and by now the
  // derived part of the object is gone, so Procedure must find no object and use the default
  // handling. For the same reason Destroyed() is not called on this path.
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// Registers the class at its first use and then creates the window. Later windows of the same
// class reuse the registration, so a different `background` passed for them has no effect.
void Window::CreateWindowOfClass(const char* class_name, const std::string& text, DWORD style,
                                 DWORD ex_style, int x, int y, int width, int height, HWND parent,
                                 HMENU menu_or_id, HBRUSH background) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW known{};
  known.cbSize = sizeof(known);
  const std::wstring name = Wide(class_name);
  // Success means that the class is already registered; what is returned in `known` is not used.
  if (!GetClassInfoExW(instance, name.c_str(), &known)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the window would get a second press in place of a double-click message.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background ? background : GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = name.c_str();
    wc.hIcon = Picture(1, GetSystemMetrics(SM_CXICON));
    wc.hIconSm = Picture(1, GetSystemMetrics(SM_CXSMICON));
    RegisterClassExW(&wc);
  }
  // `this` travels as the creation parameter, and Procedure stores it and the handle at
  // WM_NCCREATE. That is why the result is not kept here, and why hwnd() already works in messages
  // sent during creation.
  CreateWindowExW(ex_style, name.c_str(), Wide(text).c_str(), style, x, y, width, height, parent,
                  menu_or_id, instance, this);
}

// The base handling that derived classes fall back on for whatever they do not treat themselves.
LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // The font its controls take (a plain window does not keep one).
  if (message == WM_SETFONT) {
    // CreateControl and Panel::Create ask the parent for this font while they create a child. It
    // has to be set before the children are made; a later change does not reach them from here.
    font_ = reinterpret_cast<HFONT>(wparam);
    return 0;
  }
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(font_);
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

// Messages take a fixed path: the object is looked up, a notifying control gets the first say,
// then the window's HandleMessage runs, and at WM_NCDESTROY the object is parted from the window.
LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The first message that carries the creation parameter. Anything sent earlier, such as
  // WM_GETMINMAXINFO, finds no object and gets the default handling below.
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);

  // A control's own notifications go to its wrapper first.
  HWND from = nullptr;
  // For a menu or accelerator command lparam is zero and there is no control to ask; otherwise it
  // is the handle of the control.
  if (message == WM_COMMAND && lparam != 0) from = reinterpret_cast<HWND>(lparam);
  if (message == WM_NOTIFY) from = reinterpret_cast<NMHDR*>(lparam)->hwndFrom;
  if (message == WM_DRAWITEM) from = reinterpret_cast<DRAWITEMSTRUCT*>(lparam)->hwndItem;
  // Here wparam is the window that was clicked. It may be this window itself, for which
  // Control::Of finds nothing, so the message goes on to HandleMessage.
  if (message == WM_CONTEXTMENU) from = reinterpret_cast<HWND>(wparam);
  if (from) {
    // Windows without a wrapper give null here, and their notifications go straight to the window.
    if (Control* control = Control::Of(from)) {
      LRESULT result = 0;
      // `result` counts only when the control claims the message by returning true; otherwise the
      // window handles it as if the control had not been asked.
      if (control->Reflect(message, wparam, lparam, result)) return result;
    }
  }

  const LRESULT result = self->HandleMessage(message, wparam, lparam);
  // The last message a window gets. The handle is cleared so that ~Window does not destroy the
  // window a second time. Destroyed() comes at the very end, and nothing after it touches the
  // object.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->Destroyed();
  }
  return result;
}

// ---------------------------------------------------------------------------
// Form

void Form::CenterOn(HWND over) {
  RECT area{};
  if (over) {
    GetWindowRect(over, &area);
  } else {
    // Without a window to centre on, the primary screen's work area is taken, which leaves out the
    // taskbar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT own{};
  GetWindowRect(hwnd(), &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // With an area from 100 to 900 and a window 300 wide, left is 100 + (800 - 300) / 2 = 350. A
  // window 1000 wide gets 100 + (800 - 1000) / 2 = 0, so it sticks out equally on both sides.
  // Nothing keeps the result on the screen.
  SetWindowPos(hwnd(), nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Panel

void Panel::Create(const Args& args) {
  const HWND parent = args.parent;
  const int id = args.id;
  const COLORREF colour = args.colour;
  bevel_ = args.bevel;
  // The two brushes differ in ownership: the system's colour brush must not be deleted, while the
  // solid one belongs to the panel.
  brush_ = colour == GetSysColor(COLOR_BTNFACE) ? GetSysColorBrush(COLOR_BTNFACE)
                                                : CreateSolidBrush(colour);
  // Created with no size; it has to be moved into place afterwards. WS_CLIPCHILDREN keeps the
  // background fill from painting over the controls on the panel.
  CreateWindowOfClass("PikoremPanel", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr);
  // Its controls take the form's font.
  SendMessageW(hwnd(), WM_SETFONT, SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
}

// The area left for controls inside the bevel. A client area of 100 by 40 with a bevel 2 wide
// gives the rectangle from (2, 2) to (98, 38).
RECT Panel::Inner() const {
  RECT r{};
  GetClientRect(hwnd(), &r);
  InflateRect(&r, -bevel_width(), -bevel_width());
  return r;
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(hwnd(), &r);
      // All panels share one window class, so each one's colour cannot come from the class
      // background and is filled in here.
      FillRect(reinterpret_cast<HDC>(wparam), &r, brush_);
      // Nonzero tells the system that the background is done; otherwise it would be marked as
      // still to be erased.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint are needed even when there is no bevel to draw: they mark the area
      // as painted, and without them WM_PAINT would keep coming.
      HDC dc = BeginPaint(hwnd(), &ps);
      if (bevel_ != Bevel::kNone) {
        RECT r{};
        GetClientRect(hwnd(), &r);
        DrawEdge(dc, &r,
                 bevel_ == Bevel::kRaised ? (BDR_SUNKENOUTER | BDR_RAISEDINNER)
                                          : (BDR_RAISEDOUTER | BDR_SUNKENINNER),
                 BF_RECT);
      }
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels and buttons on the panel take its colour.
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      // The system fills the control's background with this brush. FlatButton::Reflect also sends
      // WM_CTLCOLORBTN itself to get it.
      return reinterpret_cast<LRESULT>(brush_);
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
      // The form, not the panel, deals with what its controls did not claim. The message goes on
      // unchanged, so the parent's Procedure finds the same control and asks its Reflect once
      // more; a Reflect that returns false must bear being asked twice.
      return SendMessageW(GetParent(hwnd()), message, wparam, lparam);
    default:
      return Window::HandleMessage(message, wparam, lparam);
  }
}

// ---------------------------------------------------------------------------
// Splitter

void Splitter::Create(const Args& args) {
  CreateWindowOfClass("PikoremSplitter", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, args.parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), nullptr);
}

LRESULT Splitter::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETCURSOR:
      // Returning TRUE afterwards stops further handling, which would put the class's arrow back.
      SetCursor(LoadCursor(nullptr, IDC_SIZENS));
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT r{};
      GetClientRect(hwnd(), &r);
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // Where on the bar it was taken hold of, measured from its top. While no drag is going on,
      // grab_ is negative.
      grab_ = GET_Y_LPARAM(lparam);
      // With the capture, moves keep coming after the pointer has left the narrow bar.
      SetCapture(hwnd());
      return 0;
    case WM_MOUSEMOVE:
      if (grab_ >= 0 && on_drag) {
        // The coordinates must be read as signed: under capture the pointer can be above or left
        // of the bar.
        POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        // The bar moves during the drag, so positions relative to it would shift under the
        // pointer. The parent's coordinates stay put.
        MapWindowPoints(hwnd(), GetParent(hwnd()), &at, 1);
        // Passes the wanted top edge of the bar: with the pointer at 210 in the parent and a grab
        // 3 pixels down, that is 207. The bar does not move itself; the callback has to do it.
        on_drag(at.y - grab_);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (grab_ >= 0) {
        // Reset before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED,
        // which enters this same case again and must then find nothing to do.
        grab_ = -1;
        if (GetCapture() == hwnd()) ReleaseCapture();
      }
      return 0;
    default:
      return Window::HandleMessage(message, wparam, lparam);
  }
}

// ---------------------------------------------------------------------------
// Control

Control::~Control() {
  // The window itself is not destroyed here; as a child it goes with its parent, possibly before
  // the wrapper does, hence the IsWindow test. Removing the property keeps Control::Of from
  // returning a pointer to a dead object.
  if (hwnd_ && IsWindow(hwnd_)) RemovePropW(hwnd_, kWrapperProperty);
}

void Control::CreateControl(const wchar_t* class_name, const std::string& text, DWORD style,
                            DWORD ex_style, const At& at) {
  const Place& p = at.place;
  // For a child window the menu parameter carries the control's id.
  hwnd_ = CreateWindowExW(ex_style, class_name, Wide(text).c_str(), style | WS_CHILD | WS_VISIBLE,
                          p.left, p.top, p.width, p.height, at.parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(at.id)),
                          GetModuleHandleW(nullptr), nullptr);
  // Control::Of works only from here on. Notifications sent while the control was being created
  // find no wrapper, so they run no callbacks.
  SetPropW(hwnd_, kWrapperProperty, this);
  // System controls do not take over the parent's font by themselves, so it is asked for and set.
  // With a null font SetFont does nothing, and the control keeps its default.
  SetFont(GetParent(hwnd_) ? reinterpret_cast<HFONT>(SendMessageW(at.parent, WM_GETFONT, 0, 0))
                           : nullptr);
}

Control* Control::Of(HWND control) {
  // The pointer was stored as a Control*, so it must be cast back to exactly that type. Null means
  // that the window has no wrapper.
  return static_cast<Control*>(GetPropW(control, kWrapperProperty));
}

void Control::SetText(const std::string& text) { SetWindowTextW(hwnd_, Wide(text).c_str()); }

std::string Control::GetText() const {
  // One more for the terminator. The length reported can be larger than the text, so the string is
  // then cut to the number of characters really copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

void Control::Enable(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
bool Control::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
// SW_SHOWNA shows the control without activating it.
void Control::Show(bool shown) { ShowWindow(hwnd_, shown ? SW_SHOWNA : SW_HIDE); }
// Reads the control's own style bit. IsWindowVisible would also answer no while a parent is
// hidden, for example before the dialog is shown.
bool Control::Visible() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
void Control::Move(int x, int y, int width, int height) {
  MoveWindow(hwnd_, x, y, width, height, TRUE);
}
void Control::SetFont(HFONT font) {
  if (font) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}
void Control::Focus() { SetFocus(hwnd_); }

// By default nothing is claimed, so every notification goes on to the window that received it.
bool Control::Reflect(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

// ---------------------------------------------------------------------------
// Buttons

void Button::CreateButton(const At& at, const std::string& text, DWORD style) {
  CreateControl(WC_BUTTONW, text, style | WS_TABSTOP, 0, at);
}

void Button::Create(const Args& args) {
  CreateButton(args.at, args.text, args.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  if (args.picture != 0) {
    // If the icon cannot be loaded, the button is left with its text alone.
    if (HICON icon = Picture(args.picture, 16)) {
      SendMessageW(hwnd(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
  }
}

// Claims a click only when there is a callback for it. Otherwise the WM_COMMAND goes to the form,
// which can act on the control's id.
bool Button::Reflect(UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED && on_click) {
    Guard(on_click);
    result = 0;
    return true;
  }
  return false;
}

// BS_AUTOCHECKBOX switches the mark before the click is notified, so Checked() already gives the
// new state inside on_click.
void CheckBox::Create(const Args& args) { CreateButton(args.at, args.text, BS_AUTOCHECKBOX); }
bool CheckBox::Checked() const { return SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
// BM_SETCHECK sends no click notification, so setting the box from code does not run on_click.
void CheckBox::SetChecked(bool checked) {
  SendMessageW(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void RadioButton::Create(const Args& args) {
  // WS_GROUP on the first button opens a group that lasts until the next control with that style,
  // in the order of creation. A click clears the other buttons of the same group only, so exactly
  // the first one should have `first` set.
  CreateButton(args.at, args.text, BS_AUTORADIOBUTTON | (args.first ? WS_GROUP : 0));
}
bool RadioButton::Checked() const { return SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
// Unlike a click, this does not clear the other buttons of the group; whoever checks one from code
// must also uncheck the old one.
void RadioButton::SetChecked(bool checked) {
  SendMessageW(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A group box is a button by class, but it skips CreateButton and so gets no tab stop.
void GroupBox::Create(const Args& args) {
  CreateControl(WC_BUTTONW, args.text, BS_GROUPBOX, 0, args.at);
}

void Label::Create(const Args& args) {
  const DWORD style = args.align == Align::kCenter  ? SS_CENTER
                      : args.align == Align::kRight ? SS_RIGHT
                                                    : SS_LEFT;
  // SS_NOPREFIX shows an ampersand as it is instead of underlining the character after it.
  CreateControl(WC_STATICW, args.text, style | SS_NOPREFIX, 0, args.at);
}

void Edit::Create(const Args& args) {
  // Without ES_AUTOHSCROLL typing would stop at the right edge of the field.
  CreateControl(WC_EDITW, args.text,
                ES_AUTOHSCROLL | WS_TABSTOP | (args.read_only ? ES_READONLY : 0), WS_EX_CLIENTEDGE,
                args.at);
}

// EN_CHANGE also comes when SetText changes the text, so on_change runs for the program's own
// changes too, and a handler that sets the same field is entered again. The text given at creation
// does not trigger it, as the wrapper is not yet attached then.
bool Edit::Reflect(UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND && HIWORD(wparam) == EN_CHANGE && on_change) {
    Guard(on_change);
    result = 0;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// List box, combo box

void ListBox::Create(const Args& args) {
  // LBS_NOTIFY is what makes the list report selections and double clicks. LBS_NOINTEGRALHEIGHT
  // keeps the height asked for instead of shrinking it to whole rows. There is no LBS_SORT, so
  // items stay in the order they were added.
  CreateControl(WC_LISTBOXW, "",
                LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | args.extra_style,
                WS_EX_CLIENTEDGE, args.at);
}
void ListBox::Clear() { SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0); }
// Returns the index of the new item, or a negative number if the list could not take it.
int ListBox::Add(const std::string& item) {
  return static_cast<int>(
      SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str())));
}
int ListBox::Count() const { return static_cast<int>(SendMessageW(hwnd(), LB_GETCOUNT, 0, 0)); }
std::string ListBox::Item(int index) const {
  const LRESULT length = SendMessageW(hwnd(), LB_GETTEXTLEN, index, 0);
  // An index outside the list gives an empty string, the same as an item without text.
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  // Drops the terminator, for which the buffer had one extra character.
  text.resize(static_cast<std::size_t>(length));
  return Narrow(text);
}
int ListBox::Selected() const {
  const LRESULT selected = SendMessageW(hwnd(), LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}
// LB_SETCURSEL sends no notification, so on_select does not run. An index of -1 clears the
// selection.
void ListBox::Select(int index) { SendMessageW(hwnd(), LB_SETCURSEL, index, 0); }
// A double click first reports the selection it makes and then itself, so both callbacks can run
// for it. A notification whose callback is not set is left to the form.
bool ListBox::Reflect(UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND) return false;
  if (HIWORD(wparam) == LBN_SELCHANGE && on_select) {
    Guard(on_select);
  } else if (HIWORD(wparam) == LBN_DBLCLK && on_double_click) {
    Guard(on_double_click);
  } else {
    return false;
  }
  result = 0;
  return true;
}

void ComboBox::Create(const Args& args) {
  // CBS_DROPDOWNLIST allows only a choice from the list, not free typing.
  CreateControl(WC_COMBOBOXW, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, args.at);
}
void ComboBox::Clear() { SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0); }
int ComboBox::Add(const std::string& item) {
  return static_cast<int>(
      SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str())));
}
int ComboBox::Count() const { return static_cast<int>(SendMessageW(hwnd(), CB_GETCOUNT, 0, 0)); }
// Works like ListBox::Item: a bad index gives an empty string, and the terminator is cut off
// again.
std::string ComboBox::Item(int index) const {
  const LRESULT length = SendMessageW(hwnd(), CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return Narrow(text);
}
int ComboBox::Selected() const {
  const LRESULT selected = SendMessageW(hwnd(), CB_GETCURSEL, 0, 0);
  return selected == CB_ERR ? -1 : static_cast<int>(selected);
}
// Like ListBox::Select, this runs no callback, and -1 leaves nothing chosen.
void ComboBox::Select(int index) { SendMessageW(hwnd(), CB_SETCURSEL, index, 0); }
bool ComboBox::Reflect(UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND && HIWORD(wparam) == CBN_SELCHANGE && on_select) {
    Guard(on_select);
    result = 0;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Progress bar

void ProgressBar::Create(const Args& args) {
  CreateControl(PROGRESS_CLASSW, "", 0, 0, args.at);
  SetRange(0, 100);
}
void ProgressBar::SetRange(int min, int max) {
  // PBM_SETRANGE32 takes both limits in full, where PBM_SETRANGE would pack them into 16 bits
  // each.
  SendMessageW(hwnd(), PBM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
}
void ProgressBar::SetPosition(int position) {
  SendMessageW(hwnd(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
// With TRUE the message returns the lower limit, with FALSE the upper one, which Max uses.
int ProgressBar::Min() const {
  return static_cast<int>(SendMessageW(hwnd(), PBM_GETRANGE, TRUE, 0));
}
int ProgressBar::Max() const {
  return static_cast<int>(SendMessageW(hwnd(), PBM_GETRANGE, FALSE, 0));
}
int ProgressBar::Position() const {
  return static_cast<int>(SendMessageW(hwnd(), PBM_GETPOS, 0, 0));
}

// ---------------------------------------------------------------------------
// Status bar

void StatusBar::Create(const Args& args) {
  // Stored before the control is created because its style depends on it. Zero or less leaves the
  // height and the placing to the bar itself.
  height_ = args.height;
  // A bar of a given height is placed by Resized, not by the bar itself.
  CreateControl(STATUSCLASSNAMEW, "",
                SBARS_SIZEGRIP | (height_ > 0 ? CCS_NORESIZE | CCS_NOPARENTALIGN : 0), 0,
                {args.parent, args.id, {0, 0, 0, 0}});
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(),
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  // Besides limiting the width, this is what makes a tooltip honour line breaks, which the second
  // panel's tip may contain.
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

void StatusBar::SetPanels(const std::vector<int>& right_edges) {
  // Each number is the right edge of a panel in the bar's own coordinates; -1 stretches the last
  // one to the end. So {300, -1} makes two panels that meet at 300.
  SendMessageW(hwnd(), SB_SETPARTS, right_edges.size(),
               reinterpret_cast<LPARAM>(right_edges.data()));
  // The list of tips only grows. A tip whose panel has gone stays stored, but PlaceTips gives it
  // no tool until the panel is back.
  if (tips_.size() < right_edges.size()) tips_.resize(right_edges.size());
  PlaceTips();
}

int StatusBar::PanelCount() const {
  // With a count of zero the message copies no edges and just returns the number of panels.
  return static_cast<int>(SendMessageW(hwnd(), SB_GETPARTS, 0, 0));
}

void StatusBar::SetPanelText(int panel, const std::string& text) {
  SendMessageW(hwnd(), SB_SETTEXTW, static_cast<WPARAM>(panel),
               reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

std::string StatusBar::PanelText(int panel) const {
  // The low word is the length; the high word holds the way the text is drawn and must be left
  // out.
  const LRESULT length = LOWORD(SendMessageW(hwnd(), SB_GETTEXTLENGTHW, panel, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd(), SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return Narrow(text);
}

void StatusBar::SetPanelIcon(int panel, HICON icon) {
  SendMessageW(hwnd(), SB_SETICON, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(icon));
}

void StatusBar::SetPanelTip(int panel, const std::string& tip) {
  // A tip may be set before its panel exists and appears once SetPanels makes that panel. The tip
  // of panel 1 is overwritten whenever PlaceSecondPanel shows the second panel.
  if (panel < 0) return;
  if (static_cast<std::size_t>(panel) >= tips_.size()) tips_.resize(panel + 1);
  tips_[panel] = tip;
  PlaceTips();
}

RECT StatusBar::PanelRect(int panel) const {
  RECT r{};
  SendMessageW(hwnd(), SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&r));
  return r;
}

int StatusBar::Height() const {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  return r.bottom - r.top;
}

// Has to be called after the parent's size changed. Besides placing the bar it works out the
// second panel again, whose width and text depend on the width of the bar.
void StatusBar::Resized() {
  if (height_ > 0) {
    RECT form{};
    GetClientRect(GetParent(hwnd()), &form);
    // In a client area of 400 by 300 a bar 20 high goes to (0, 280) and is 400 wide.
    MoveWindow(hwnd(), 0, form.bottom - height_, form.right, height_, TRUE);
  } else {
    // On any WM_SIZE the bar places itself along the bottom of its parent, so the zero size passed
    // does not matter.
    SendMessageW(hwnd(), WM_SIZE, 0, 0);
  }
  PlaceSecondPanel();
}

// The panel and icon are kept, so that Resized can lay them out again without the caller.
void StatusBar::SetSecondPanel(const front::SecondPanel& panel, HICON icon) {
  second_ = panel;
  second_icon_ = icon;
  PlaceSecondPanel();
}

// Decides which text the second panel shows at the bar's present width, and then sets the edges,
// text, icon and tip. Without a visible second panel the bar becomes one single panel.
void StatusBar::PlaceSecondPanel() {
  RECT bar{};
  GetClientRect(hwnd(), &bar);
  if (!second_.visible()) {
    second_text_.clear();
    SetPanels({-1});
    return;
  }
  HDC dc = GetDC(hwnd());
  // Measuring needs the font that the bar draws with; a fresh context would measure in the system
  // font.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)));
  // The text, the icon, the panel's borders and the size grip.
  const auto needs = [&](const std::string& text) {
    SIZE extent{};
    const std::wstring wide = Wide(text);
    GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &extent);
    // A text 100 pixels wide with an icon and a scroll bar width of 17 needs 100 + 20 + 12 + 17 =
    // 149.
    return extent.cx + (second_icon_ ? 20 : 0) + 12 + GetSystemMetrics(SM_CXVSCROLL);
  };
  const int whole = needs(second_.text);
  // The full text fits if the width granted is at least the width asked for. Only then is it known
  // which text is shown, so the final width is worked out in a second call, from the text chosen.
  const bool fits = front::SecondPanelWidth(bar.right, whole) >= whole;
  const front::SecondPanelShown shown = front::SecondPanelShownFor(second_, fits);
  const int width = front::SecondPanelWidth(bar.right, fits ? whole : needs(shown.text));
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  second_text_ = shown.text;
  // Tooltips break their lines at CR LF.
  std::string tip;
  for (const char c : shown.tooltip) {
    // The tip is taken to have bare LF breaks: "a\nb" becomes "a\r\nb". One that already had CR LF
    // would end up with a doubled CR.
    if (c == '\n') tip += '\r';
    tip += c;
  }
  if (tips_.size() < 2) tips_.resize(2);
  // Has to be stored before SetPanels, which ends in PlaceTips and reads it from there.
  tips_[1] = tip;
  // On a bar 400 wide, a second panel of 149 starts at 251. Text and icon are set afterwards, as
  // the panel must exist to take them.
  SetPanels({static_cast<int>(bar.right) - width, -1});
  SetPanelText(1, second_text_);
  SetPanelIcon(1, second_icon_);
}

// Tooltips know their tools by rectangle, so this has to run again after each change of the
// panels' edges; SetPanels sees to that.
void StatusBar::PlaceTips() {
  // One tool per panel with a tip, over the panel's rectangle.
  const int count = PanelCount();
  for (int panel = 0; panel < static_cast<int>(tips_.size()); ++panel) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hwnd();
    tool.uId = static_cast<UINT_PTR>(panel) + 1;
    // The old tool is removed first, so repeated calls do not pile up tools and a panel that has
    // gone loses its tip. Window and uId identify the tool; deleting one that was never added does
    // nothing.
    SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (panel >= count || tips_[panel].empty()) continue;
    // TTF_SUBCLASS lets the tooltip watch the bar's mouse messages by itself, so nobody has to
    // relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.rect = PanelRect(panel);
    // The control keeps a copy of the text.
    std::wstring tip = Wide(tips_[panel]);
    tool.lpszText = tip.data();
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

bool StatusBar::Reflect(UINT message, WPARAM, LPARAM lparam, LRESULT& result) {
  if (message != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  if (header->code != NM_CLICK || !on_click) return false;
  // For a status bar's click, dwItemSpec is the index of the panel.
  const int panel = static_cast<int>(reinterpret_cast<const NMMOUSE*>(lparam)->dwItemSpec);
  Guard([&] { on_click(panel); });
  // TRUE tells the bar that the click was dealt with.
  result = TRUE;
  return true;
}

// ---------------------------------------------------------------------------
// Flat tool button

void FlatButton::Create(const Args& args) {
  const HWND parent = args.at.parent;
  picture_ = args.picture;
  hint_ = args.hint;
  // An owner-drawn button asks its parent to draw it by WM_DRAWITEM, which Procedure hands back to
  // Reflect. The caption stays empty, as the hint is shown as a tooltip.
  CreateButton(args.at, "", BS_OWNERDRAW);
  // Tool buttons never take the focus from the lists.
  SetWindowLongW(hwnd(), GWL_STYLE, GetWindowLongW(hwnd(), GWL_STYLE) & ~WS_TABSTOP);
  // Mouse moves are not notified to the parent, so hovering has to be watched in the button's own
  // message stream. The raw `this` is used until the window is destroyed, so the object has to
  // live that long.
  SetWindowSubclass(hwnd(), HoverProc, 1, reinterpret_cast<DWORD_PTR>(this));
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(),
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = parent;
  // With TTF_IDISHWND the id is the button's handle, and the tool covers the whole button without
  // a rectangle to keep up to date.
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd());
  std::wstring wide_hint = Wide(hint_);
  tool.lpszText = wide_hint.data();
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CALLBACK FlatButton::HoverProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<FlatButton*>(data);
  if (message == WM_MOUSEMOVE && !self->hot_) {
    self->hot_ = true;
    // Leave tracking works once per request, so it is asked for again each time the pointer
    // enters. The test of hot_ keeps every further move from asking and redrawing.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
    TrackMouseEvent(&track);
    InvalidateRect(hwnd, nullptr, FALSE);
  } else if (message == WM_MOUSELEAVE) {
    self->hot_ = false;
    InvalidateRect(hwnd, nullptr, FALSE);
  } else if (message == WM_NCDESTROY) {
    // A subclass has to be taken off before its window is gone.
    RemoveWindowSubclass(hwnd, HoverProc, 1);
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

bool FlatButton::Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // Everything but drawing, clicks above all, is handled as for an ordinary button.
  if (message != WM_DRAWITEM) return Button::Reflect(message, wparam, lparam, result);
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  RECT r = item->rcItem;
  HDC dc = item->hDC;
  HWND parent = GetParent(hwnd());
  // The parent's background (a white toolbar) shows through.
  const HBRUSH background = reinterpret_cast<HBRUSH>(SendMessageW(
      parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd())));
  // The whole button is filled at each drawing, which also wipes out the edge of an earlier
  // hovered or pressed state.
  FillRect(dc, &r, background ? background : GetSysColorBrush(COLOR_BTNFACE));
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  if (!disabled && (pressed || hot_))
    DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  // The shorter side decides: 32 by 40 gets the 24 pixel picture, 30 by 40 the one of 16.
  const int size = std::min(r.right - r.left, r.bottom - r.top) >= 32 ? 24 : 16;
  if (HICON icon = Picture(picture_, size)) {
    // Centred, and moved one pixel right and down while pressed: 24 in a width of 40 starts at 8,
    // or at 9 when pressed.
    const int x = r.left + (r.right - r.left - size) / 2 + (pressed ? 1 : 0);
    const int y = r.top + (r.bottom - r.top - size) / 2 + (pressed ? 1 : 0);
    DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, size, size,
              DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
  }
  result = TRUE;
  return true;
}

// ---------------------------------------------------------------------------
// Virtual list

void VirtualList::Create(const Args& args) {
  const int item_height = args.item_height;
  const int width = args.at.place.width;
  // With LVS_OWNERDATA the control stores only the number of rows and asks for each row's text and
  // image as it draws, through LVN_GETDISPINFOW in Reflect.
  CreateControl(WC_LISTVIEWW, "",
                LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_TABSTOP,
                WS_EX_CLIENTEDGE, args.at);
  ListView_SetExtendedListViewStyle(
      hwnd(), LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
  // The mark of a failed row; its height also makes the rows the documented
  // height where the font's line is lower.
  const int mark = std::max(item_height, 1);
  // The list view takes over the image list and destroys it with itself, as LVS_SHAREIMAGELISTS is
  // not set.
  HIMAGELIST marks = ImageList_Create(mark, mark, ILC_COLOR32 | ILC_MASK, 1, 0);
  HICON error =
      static_cast<HICON>(LoadImageW(nullptr, IDI_ERROR, IMAGE_ICON, mark, mark, LR_SHARED));
  // The first icon added gets index 0, which Reflect returns for failed rows. Without the icon,
  // the empty image list still sets the height of the rows.
  if (error) ImageList_AddIcon(marks, error);
  ListView_SetImageList(hwnd(), marks, LVSIL_SMALL);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = width;
  SendMessageW(hwnd(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  // A maximum width is needed for tips of more than one line.
  if (HWND tips = ListView_GetToolTips(hwnd())) SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 800);
}

namespace {

// If the call fails, as for a bar the list does not have, the fields stay zero, so two such states
// compare as equal.
SCROLLINFO BarOf(HWND list, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(list, bar, &info);
  return info;
}

// The tracking position is left out, as it matters only while the thumb is being dragged.
bool SameBar(const SCROLLINFO& a, const SCROLLINFO& b) {
  return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
}

// Nothing in a shown child window or its children is drawn while this lives:
// the window's visible bit is away, as WM_SETREDRAW takes it, but the paints
// due in the window and its children stay due (WM_SETREDRAW throws them away).
// A top-level window is not held: its visible bit is the system's to change.
class DrawingHeld {
 public:
  // A null window counts as style 0, which is not held, so all the rest does nothing.
  explicit DrawingHeld(HWND window)
      : window_(window), style_(window ? GetWindowLongW(window, GWL_STYLE) : 0) {
    if (held()) SetWindowLongW(window_, GWL_STYLE, style_ & ~WS_VISIBLE);
  }
  ~DrawingHeld() { Release(); }
  DrawingHeld(const DrawingHeld&) = delete;
  DrawingHeld& operator=(const DrawingHeld&) = delete;
  // Only a window that was both a child and visible is held. One that was hidden before is thus
  // not made visible by Release.
  bool held() const { return (style_ & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE); }
  void Release() {
    // The style is read anew, so that other bits changed in the meantime are kept.
    if (held()) SetWindowLongW(window_, GWL_STYLE, GetWindowLongW(window_, GWL_STYLE) | WS_VISIBLE);
    // Makes a second call harmless: the destructor runs Release again after an explicit one.
    style_ = 0;
  }

 private:
  HWND window_;
  LONG style_;
};

}  // namespace

// Takes the new number of rows and does the least that brings the control in line: measures only
// added rows, widens the column, follows the end if wanted, and redraws only what changed.
void VirtualList::Update(std::size_t count) {
  if (!rows_) count = 0;
  // Rows whose text changed while their number stayed the same are not drawn again by this.
  if (count == shown_) return;
  bool at_end = true;
  if (follows_end_ && shown_ > 0 && count > shown_) {
    const int top = ListView_GetTopIndex(hwnd());
    const int page = ListView_GetCountPerPage(hwnd());
    // With 100 rows and 20 to a page, a top row of 80 gives 100 >= 100, so the list follows new
    // rows. At 79 the user has scrolled up, and the view stays. It must be found out before the
    // count changes.
    at_end = static_cast<std::size_t>(top + page) >= shown_;
  }
  const bool was_empty = shown_ == 0;
  if (count < shown_) {
    // Emptied: no row of before is asked for again.
    shown_ = 0;
    // Fewer rows means that the contents were replaced, so the widest row known is worthless; all
    // `count` rows are looked at again below.
    widest_.Reset();
  }
  // Only the rows from shown_ up to count are new, so appending costs no more than the rows
  // appended.
  if (count > shown_) widest_.Add(*rows_, shown_, count);
  // The control draws both scroll bars twice over for a new count, a new
  // column width and a scroll; under Wine's theme that is about 4 ms a bar,
  // most of what an update costs. With the parent held nothing is drawn
  // meanwhile, while the list itself goes on working (so its scroll range is
  // right when it scrolls); afterwards only what changed is drawn again. Held
  // by WM_SETREDRAW itself, the list would draw all four bars when let go.
  const LONG style_before = GetWindowLongW(hwnd(), GWL_STYLE);
  // Taken before anything changes, to find out afterwards which bars need drawing.
  const SCROLLINFO across_before = BarOf(hwnd(), SB_HORZ);
  const SCROLLINFO down_before = BarOf(hwnd(), SB_VERT);
  const int width_before = column_width_;
  DrawingHeld parent(GetParent(hwnd()));
  // Keeps the scroll position and the selection while rows are added.
  ListView_SetItemCountEx(hwnd(), static_cast<int>(count),
                          LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  // From here on Reflect answers for the new rows; before it, an index at or past the old count
  // got an empty text.
  shown_ = count;
  // After the count, which may have brought the vertical scroll bar.
  Measure();
  // Uses the width that Measure has just found, and comes before scrolling because a horizontal
  // bar that appears takes height away from the rows.
  FitColumn();
  if (follows_end_ && at_end && count > 0) {
    ListView_EnsureVisible(hwnd(), static_cast<int>(count - 1), FALSE);
  }
  // Under Wine the first paint of a list with rows sets its scroll bars up
  // again, drawing them twice over: a paint aside does that while held.
  if (parent.held() && was_empty && count > 0) PaintAside();
  // Must come before the redraws below: a window whose parent counts as hidden cannot be marked
  // for painting.
  parent.Release();
  const LONG bars = WS_HSCROLL | WS_VSCROLL;
  if ((GetWindowLongW(hwnd(), GWL_STYLE) & bars) != (style_before & bars) ||
      column_width_ != width_before || !SameBar(across_before, BarOf(hwnd(), SB_HORZ))) {
    // A bar came or went, or the one across changed: the whole frame.
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE);
  } else {
    SCROLLINFO down = BarOf(hwnd(), SB_VERT);
    // Set to what it is, the bar is drawn again, and only it.
    if (!SameBar(down_before, down) && (style_before & WS_VSCROLL)) {
      SetScrollInfo(hwnd(), SB_VERT, &down, TRUE);
    }
    // Without erasing first, which would make the list flicker.
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
}

// Makes the control go through a paint whose output is thrown away: it draws into a bitmap of one
// pixel instead of the screen.
void VirtualList::PaintAside() {
  HDC screen = GetDC(hwnd());
  HDC aside = CreateCompatibleDC(screen);
  // Made from the window's context, as a new memory context would give a monochrome bitmap.
  HBITMAP pixel = CreateCompatibleBitmap(screen, 1, 1);
  HGDIOBJ old = SelectObject(aside, pixel);
  SendMessageW(hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(aside), PRF_CLIENT);
  // A bitmap cannot be deleted while it is selected in a context, so the old one goes back first.
  SelectObject(aside, old);
  DeleteObject(pixel);
  DeleteDC(aside);
  ReleaseDC(hwnd(), screen);
}

void VirtualList::Measure() {
  // Measuring is skipped while the same row is still the widest. A column width of zero means that
  // the column was not fitted yet, so the first call always measures.
  if (widest_.row() == measured_ && column_width_ > 0) return;
  measured_ = widest_.row();
  int text_width = 0;
  // A negative row means that there is none, and the text width is then 0. Otherwise this one row
  // alone is measured in pixels, however many rows there are.
  if (measured_ >= 0) {
    const std::string_view row = rows_->Row(static_cast<std::size_t>(measured_));
    HDC dc = GetDC(hwnd());
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)));
    SIZE extent{};
    const std::wstring shown = Wide(row);
    GetTextExtentPoint32W(dc, shown.data(), static_cast<int>(shown.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(hwnd(), dc);
    text_width = extent.cx;
  }
  text_width_ = text_width;
}

void VirtualList::FitColumn() {
  int mark = 0, mark_height = 0;
  ImageList_GetIconSize(ListView_GetImageList(hwnd(), LVSIL_SMALL), &mark, &mark_height);
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int client_width = client.right - client.left;
  // The mark, the text and the margins the control draws around it.
  const int width = std::max<int>(text_width_ + mark + 16, client_width);
  // Setting the width makes the control lay out and draw again, so it is not set to what it
  // already is.
  if (width == column_width_) return;
  column_width_ = width;
  ListView_SetColumnWidth(hwnd(), 0, width);
}

int VirtualList::ItemHeight() const {
  RECT r{};
  if (ListView_GetItemCount(hwnd()) > 0) {
    ListView_GetItemRect(hwnd(), 0, &r, LVIR_BOUNDS);
    return r.bottom - r.top;
  }
  // No row yet: the spacing the control would give one.
  return HIWORD(ListView_GetItemSpacing(hwnd(), TRUE));
}

int VirtualList::ColumnWidth() const { return ListView_GetColumnWidth(hwnd(), 0); }

std::vector<std::size_t> VirtualList::SelectedRows() const {
  std::vector<std::size_t> rows;
  // The search looks after the given row, so -1 lets it begin with row 0. The result is in
  // ascending order, on which SelectedText relies.
  int at = -1;
  while ((at = ListView_GetNextItem(hwnd(), at, LVNI_SELECTED)) >= 0) {
    rows.push_back(static_cast<std::size_t>(at));
  }
  return rows;
}

int VirtualList::FocusedRow() const { return ListView_GetNextItem(hwnd(), -1, LVNI_FOCUSED); }

void VirtualList::SelectOnly(std::size_t row) {
  const int index = static_cast<int>(row);
  // Index -1 means all rows. The old selection has to go before the new row is selected, or it
  // would be cleared as well.
  ListView_SetItemState(hwnd(), -1, 0, LVIS_SELECTED);
  ListView_SetItemState(hwnd(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The mark is where a later Shift+click starts its range; setting the state alone leaves it at
  // the old row.
  ListView_SetSelectionMark(hwnd(), index);
  ListView_EnsureVisible(hwnd(), index, FALSE);
}

std::string VirtualList::SelectedText() const {
  if (!rows_) return {};
  // As the rows ascend, cutting from the back removes just those at or past shown_, so that rows_
  // is not asked for them.
  std::vector<std::size_t> rows = SelectedRows();
  while (!rows.empty() && rows.back() >= shown_) rows.pop_back();
  return front::RowsText(*rows_, rows, "\r\n");
}

void VirtualList::CopySelection() const {
  const std::string text = SelectedText();
  // With nothing to copy the clipboard keeps what it had.
  if (!text.empty()) SetClipboardText(hwnd(), text);
}

void VirtualList::SelectAll() { ListView_SetItemState(hwnd(), -1, LVIS_SELECTED, LVIS_SELECTED); }

std::string VirtualList::TipOf(std::size_t index) const {
  // A row of -1 turns into a huge number when cast to std::size_t and is refused here too.
  if (!rows_ || index >= shown_) return {};
  return front::RowTip(*rows_, index, "\r\n");
}

void VirtualList::ContextMenu(POINT screen) {
  // Both coordinates are -1 when the menu was called up from the keyboard. It then opens under the
  // focused row.
  if (screen.x == -1 && screen.y == -1) {
    RECT r{};
    // Without a focused row, row 0 is tried; in an empty list that fails as well, and the client
    // area is used.
    const int focused = std::max(ListView_GetNextItem(hwnd(), -1, LVNI_FOCUSED), 0);
    if (!ListView_GetItemRect(hwnd(), focused, &r, LVIR_BOUNDS)) GetClientRect(hwnd(), &r);
    screen = {r.left + 8, r.bottom};
    ClientToScreen(hwnd(), &screen);
  }
  HMENU menu = CreatePopupMenu();
  using front::forms::Command;
  // The argument tells whether saving is possible here, that is, whether a callback for it is set.
  for (const front::forms::Entry& entry : front::forms::ListMenu(static_cast<bool>(on_save))) {
    if (entry.separator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT id = 0, state = MF_ENABLED;
    switch (entry.command) {
      case Command::kCopy:
        id = kCopyCommand;
        if (SelectedRows().empty()) state = MF_GRAYED;
        break;
      case Command::kSelectAll:
        id = kSelectAllCommand;
        if (shown_ == 0) state = MF_GRAYED;
        break;
      case Command::kSaveLog:
        id = kSaveCommand;
        break;
      default:
        // Skips the AppendMenuW below, so an entry this list has no command for is left out.
        continue;
    }
    AppendMenuW(menu, MF_STRING | state, id, MenuCaption(entry).c_str());
  }
  // TPM_RETURNCMD returns the id of the chosen entry instead of sending a WM_COMMAND, and 0 when
  // the menu is dismissed.
  const int chosen =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd(), nullptr);
  DestroyMenu(menu);
  Guard([&] {
    if (chosen == kCopyCommand) CopySelection();
    if (chosen == kSelectAllCommand) SelectAll();
    if (chosen == kSaveCommand && on_save) on_save();
  });
}

bool VirtualList::Reflect(UINT message, WPARAM, LPARAM lparam, LRESULT& result) {
  if (message == WM_CONTEXTMENU) {
    // The coordinates are signed: on a screen left of the main one they are negative, and -1 marks
    // the keyboard.
    ContextMenu({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    result = 0;
    return true;
  }
  if (message != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(lparam);
      LVITEMW& item = info->item;
      // The control may ask for a row that is not there, before the first Update or while the
      // count changes. Such a row gets an empty text and no image.
      const bool known = rows_ && item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < shown_;
      if (item.mask & LVIF_TEXT) {
        // The control copies what it draws into its own buffer.
        CopyWide(known ? rows_->Row(static_cast<std::size_t>(item.iItem)) : std::string_view(),
                 item.pszText, item.cchTextMax);
      }
      if (item.mask & LVIF_IMAGE) {
        item.iImage =
            known && rows_->Failed(static_cast<std::size_t>(item.iItem)) ? 0 : I_IMAGENONE;
      }
      result = 0;
      return true;
    }
    case LVN_GETINFOTIPW: {
      auto* info = reinterpret_cast<NMLVGETINFOTIPW*>(lparam);
      tip_ = TipOf(static_cast<std::size_t>(info->iItem));
      CopyWide(tip_, info->pszText, info->cchTextMax);
      result = 0;
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
      // The exclusive or is set when the focus bit differs, so both gaining and losing the focus
      // count; moving from one row to another can run the callback twice.
      if (on_focus && ((change->uNewState ^ change->uOldState) & LVIS_FOCUSED)) Guard(on_focus);
      return false;
    }
    case LVN_KEYDOWN: {
      const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lparam);
      // The virtual key code of a letter is its capital, whether or not Shift is held.
      if (ControlHeld() && key->wVKey == 'C') {
        Guard([this] { CopySelection(); });
      } else if (ControlHeld() && key->wVKey == 'A') {
        SelectAll();
      }
      // All key notifications are claimed, also those that do nothing here.
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

void SetClipboardText(HWND owner, const std::string& text) {
  // While another program has the clipboard open nothing is copied, and its contents stay.
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  const std::wstring wide = Wide(text);
  // The format needs the terminating zero, so it is counted: "ab" takes 3 * 2 = 6 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  // The clipboard takes only movable memory, which has to be locked to be written to.
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* data = GlobalLock(memory)) {
      memcpy(data, wide.c_str(), bytes);
      // Unlocked before it is handed over. Once SetClipboardData succeeds the block belongs to the
      // system, so it is freed only if that fails.
      GlobalUnlock(memory);
      // The system offers it in the code pages too, for the programs that ask so.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

}  // namespace pikorem::win32
