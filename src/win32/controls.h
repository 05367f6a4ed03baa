// The Windows window's toolkit: thin wrappers over the common controls and their
// messages, shared by every window of the program. They draw with the wide
// functions; texts go in and out as the core keeps them and are converted at
// this edge (wide_text.h). The texts of the program itself are written in UTF-8
// and turned into the core's form once by Text().
#pragma once

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

// The window code calls the file services' members of these names, never the
// Win32 functions that <windows.h> defines them as.
#undef CopyFile
#undef WriteProfileString

#include <functional>
#include <string>
#include <vector>

#include "front/forms.h"
#include "front/list_rows.h"
#include "front/second_panel.h"
#include "front/widest_row.h"
#include "params/settings_table.h"

namespace pikorem::win32 {

// ---------------------------------------------------------------------------
// Texts, fonts, pictures

// A UTF-8 literal of the program in the core's form (cached; the reference
// lives as long as the program).
const std::string& Text(const char* utf8);

// A menu entry's caption as a menu shows it: its key's name after a tab.
std::wstring MenuCaption(const front::forms::Entry& entry);

// The application's title, also the caption of the error display.
inline constexpr const char* kTitle = front::forms::kTitle;

// "ＭＳ ゴシック" (main window) and "ＭＳ Ｐゴシック" (dialogs), `pixels` high,
// Shift-JIS character set; where the family is missing the Japanese Gothic
// families of other systems stand in. Made once, shared, never freed.
HFONT MainFont();
HFONT DialogFont();
// The height of a line of `font` in pixels.
int LineHeight(HFONT font);

// A picture of the program's resources (resource.h) at `size` x `size` pixels;
// shared, never freed. Null when the executable does not carry it.
HICON Picture(int id, int size);

// ---------------------------------------------------------------------------
// The default error display

// The text the error display shows: the message followed by "." unless it is
// empty or already ends in "." or a character that sorts below it.
std::string ErrorText(const std::string& message);

// Shows an error text. Replaceable so tests can watch it;
// the default is a message box captioned "ピコレム" with the error icon, modal
// to the program's windows.
using ErrorDisplay = std::function<void(const std::string& text)>;
ErrorDisplay& ErrorDisplayHook();
void ShowError(const std::string& message);

// Runs one event handler; an error escaping it goes to the error display and
// the message loop goes on.
void Guard(const std::function<void()>& handler);

// ---------------------------------------------------------------------------
// Windows of our own classes

// A window of a class registered by the program. Messages reach HandleMessage
// of the object that created the window; WM_COMMAND, WM_NOTIFY and
// WM_DRAWITEM of child controls are offered to the control that sent them
// first (Control::Reflect), so a wrapper can handle its own notifications.
class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }

 protected:
  // Registers `class_name` once (arrow cursor, button-face background unless
  // `background` says otherwise) and creates the window.
  void CreateWindowOfClass(const char* class_name, const std::string& text, DWORD style,
                           DWORD ex_style, int x, int y, int width, int height, HWND parent,
                           HMENU menu_or_id, HBRUSH background = nullptr);
  // Called for every message; the default is DefWindowProcW.
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // WM_NCDESTROY has been handled: the handle is gone.
  virtual void Destroyed() {}

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
};

// A form: a top-level window (the main window, or a dialog: DialogForm).
class Form : public Window {
 public:
  // Centres the form on `over` (the desktop's work area when null).
  void CenterOn(HWND over);
};

// A panel: a child window that holds controls, with a bevel and a colour. Its
// children's notifications go on to its own parent (the form).
class Panel : public Window {
 public:
  enum class Bevel { kNone, kRaised, kLowered };
  // kRaised: raised inner and lowered outer bevel; kLowered the reverse. The
  // panel is placed by its form (MoveWindow) as the form is sized.
  struct Args {
    HWND parent = nullptr;
    int id = 0;
    Bevel bevel = Bevel::kNone;
    COLORREF colour = GetSysColor(COLOR_BTNFACE);
  };
  void Create(const Args& args);
  // The client area inside the bevel.
  RECT Inner() const;
  int bevel_width() const { return bevel_ == Bevel::kNone ? 0 : 2; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  Bevel bevel_ = Bevel::kNone;
  HBRUSH brush_ = nullptr;
};

// A horizontal splitter bar between two controls above each other: dragging it
// tells `on_drag` the new top of the bar (in the parent's client coordinates).
class Splitter : public Window {
 public:
  // Placed by its form (MoveWindow) as the form is sized.
  struct Args {
    HWND parent = nullptr;
    int id = 0;
  };
  void Create(const Args& args);
  std::function<void(int top)> on_drag;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  int grab_ = -1;  // where in the bar the drag started
};

// ---------------------------------------------------------------------------
// Standard controls

// Where a control is made: its parent window, its identifier (tests and the
// parent find it with GetDlgItem) and its place in the parent's client area.
// Every control's Create takes one argument struct that starts with it, so a
// call names what it gives: Create({.at = {parent, kId, {8, 46, 75, 25}},
// .text = Text("参照"), .picture = IDI_FOLDER}).
struct At {
  HWND parent = nullptr;
  int id = 0;
  Place place{0, 0, 0, 0};
};

// A child control of a system class, reached through its wrapper.
//
// Who owns what: the control's window belongs to its parent window, and the
// system destroys it with the parent (a form destroys its window, and with it
// every control on it, in Window's destructor). The wrapper owns no window: it
// is a member of its form, made before the form's window and destroyed before
// it (members go before the base). The window points back at its wrapper
// through a window property, which Reflect uses to hand the control its own
// notifications; the wrapper's destructor removes that property, so that a
// message sent while the parent goes away (after its wrappers) reaches no
// wrapper that is gone. A wrapper is made once (Create) and never moved.
class Control {
 public:
  Control() = default;
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  HWND hwnd() const { return hwnd_; }
  int id() const { return GetDlgCtrlID(hwnd_); }

  void SetText(const std::string& text);
  std::string GetText() const;
  void Enable(bool enabled);
  bool Enabled() const;
  void Show(bool shown);
  bool Visible() const;
  void Move(int x, int y, int width, int height);
  void SetFont(HFONT font);
  void Focus();

  // Called for the control's own WM_COMMAND (code), WM_NOTIFY, WM_DRAWITEM and
  // WM_CONTEXTMENU messages, sent to its parent; true when handled (`result` is returned).
  virtual bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  // The wrapper of a control window, if it has one.
  static Control* Of(HWND control);

 protected:
  void CreateControl(const wchar_t* class_name, const std::string& text, DWORD style,
                     DWORD ex_style, const At& at);

 private:
  HWND hwnd_ = nullptr;
};

// Buttons: BN_CLICKED calls on_click (behind the error guard).
class Button : public Control {
 public:
  // A push button; `picture` (a resource picture id, 0: none) beside the text.
  struct Args {
    At at{};
    std::string text{};
    int picture = 0;
    bool default_button = false;
  };
  void Create(const Args& args);
  std::function<void()> on_click;
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 protected:
  void CreateButton(const At& at, const std::string& text, DWORD style);
};

class CheckBox : public Button {
 public:
  struct Args {
    At at{};
    std::string text{};
  };
  void Create(const Args& args);
  bool Checked() const;
  void SetChecked(bool checked);
};

class RadioButton : public Button {
 public:
  struct Args {
    At at{};
    std::string text{};
    bool first = false;  // the first of its group (WS_GROUP)
  };
  void Create(const Args& args);
  bool Checked() const;
  void SetChecked(bool checked);
};

class GroupBox : public Control {
 public:
  struct Args {
    At at{};
    std::string text{};
  };
  void Create(const Args& args);
};

class Label : public Control {
 public:
  enum class Align { kLeft, kCenter, kRight };
  struct Args {
    At at{};
    std::string text{};
    Align align = Align::kLeft;
  };
  void Create(const Args& args);
};

// A one-line edit; on_change after every change of its text.
class Edit : public Control {
 public:
  struct Args {
    At at{};
    std::string text{};
    bool read_only = false;
  };
  void Create(const Args& args);
  std::function<void()> on_change;
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

// A list box holding its own items (short lists: drives, folders, sources).
class ListBox : public Control {
 public:
  struct Args {
    At at{};
    DWORD extra_style = 0;  // added to the list box's styles (WS_HSCROLL)
  };
  void Create(const Args& args);
  void Clear();
  int Add(const std::string& item);
  int Count() const;
  std::string Item(int index) const;
  int Selected() const;  // -1: none
  void Select(int index);
  std::function<void()> on_select;        // LBN_SELCHANGE
  std::function<void()> on_double_click;  // LBN_DBLCLK
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

// A drop-down list (combo box without an edit).
class ComboBox : public Control {
 public:
  struct Args {
    At at{};  // its height is that of its open list
  };
  void Create(const Args& args);
  void Clear();
  int Add(const std::string& item);
  int Count() const;
  std::string Item(int index) const;
  int Selected() const;
  void Select(int index);
  std::function<void()> on_select;  // CBN_SELCHANGE
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

class ProgressBar : public Control {
 public:
  struct Args {
    At at{};
  };
  void Create(const Args& args);
  void SetRange(int min, int max);
  void SetPosition(int position);
  int Min() const;
  int Max() const;
  int Position() const;
};

// A status bar at the bottom of its form, with a size grip and panels; its
// panels' tooltips come from a tooltip of its own.
class StatusBar : public Control {
 public:
  struct Args {
    HWND parent = nullptr;
    int id = 0;
    int height = 0;  // pixels, or 0 for the height the bar takes from its font
  };
  void Create(const Args& args);
  // The panels' right edges; -1 extends the last one to the end of the bar.
  void SetPanels(const std::vector<int>& right_edges);
  int PanelCount() const;
  void SetPanelText(int panel, const std::string& text);
  std::string PanelText(int panel) const;
  void SetPanelIcon(int panel, HICON icon);
  void SetPanelTip(int panel, const std::string& tip);
  RECT PanelRect(int panel) const;
  // The bar's height (it places itself at the bottom of its form).
  int Height() const;
  // The form was resized: the bar follows.
  void Resized();
  // A second panel at the right end, as wide as its text and icon, shown only
  // while `panel` is visible; the first panel takes the rest of the bar. Where
  // its text has no room, its short text shows, and the whole heads its tip.
  void SetSecondPanel(const front::SecondPanel& panel, HICON icon);
  // What the second panel shows now.
  const std::string& SecondPanelText() const { return second_text_; }
  std::function<void(int panel)> on_click;  // NM_CLICK on a panel
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  HWND tip_ = nullptr;
  int height_ = 0;
  std::vector<std::string> tips_;
  front::SecondPanel second_;
  std::string second_text_;
  HICON second_icon_ = nullptr;
  void PlaceTips();
  void PlaceSecondPanel();
};

// A flat tool button with a picture and a hint shown as a tooltip (drawn by
// the program: a frame only under the mouse or while pressed, a grey picture
// while disabled).
class FlatButton : public Button {
 public:
  struct Args {
    At at{};
    int picture = 0;  // a resource picture id
    std::string hint{};
  };
  void Create(const Args& args);
  std::string Hint() const { return hint_; }
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  static LRESULT CALLBACK HoverProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR id, DWORD_PTR data);
  int picture_ = 0;
  std::string hint_;
  HWND tip_ = nullptr;
  bool hot_ = false;
};

// A virtual list of text rows (an owner-data list view in report mode with one
// column and no header): the control asks for the rows it draws, so a list of
// a million rows costs the control nothing. Rows come from `rows`; Update
// tells the control how many of them to show. Several rows can be selected;
// Ctrl+C copies them, Ctrl+A selects all, and the context menu offers コピー,
// すべて選択 and, where on_save is set, ログを保存…. Failed rows carry the error
// mark and their reason in the tooltip; every row's tooltip is its whole text.
class VirtualList : public Control {
 public:
  struct Args {
    At at{};
    // The documented row height; rows are as tall as a line of the font where
    // that is taller.
    int item_height = 0;
  };
  void Create(const Args& args);
  void set_rows(const front::ListRows* rows) { rows_ = rows; }
  // Shows the first `count` rows (rows are only added at the end, or all
  // removed: 0). A list that follows its end keeps the newest row in view
  // unless the user has scrolled away from it. A parent that is a child window
  // draws nothing meanwhile (its paints due stay due).
  void Update(std::size_t count);
  void set_follows_end(bool follows) { follows_end_ = follows; }

  std::size_t Count() const { return shown_; }
  int ItemHeight() const;  // pixels
  // The selected rows, in order; the focused row (none: -1).
  std::vector<std::size_t> SelectedRows() const;
  int FocusedRow() const;
  // Selects row `row` alone, focuses it and scrolls it into view.
  void SelectOnly(std::size_t row);
  std::string SelectedText() const;  // one per line (CR LF)
  void CopySelection() const;
  void SelectAll();
  // The row's tooltip: its whole text, and the reason of a failed row.
  std::string TipOf(std::size_t index) const;
  // The column's width (the widest row's text and the mark).
  int ColumnWidth() const;

  std::function<void()> on_save;
  // The focused row changed (LVN_ITEMCHANGED).
  std::function<void()> on_focus;
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // The context menu at `screen` (-1, -1: below the focused row).
  void ContextMenu(POINT screen);

 private:
  // Measures the widest row when it changed.
  void Measure();
  // Paints the rows into a bitmap of one pixel, which the screen never shows.
  void PaintAside();
  // The column as wide as the widest row or the list, whichever is wider.
  void FitColumn();
  const front::ListRows* rows_ = nullptr;
  std::size_t shown_ = 0;
  // The row that takes the most room among those shown (bytes: one column
  // each in the fixed-pitch font); -1: none.
  front::WidestRow widest_;
  long long measured_ = -1;
  int text_width_ = 0;  // of the row measured
  int column_width_ = 0;
  bool follows_end_ = false;
  std::string tip_;
};

// Menu entries of the context menu of a VirtualList (command identifiers).
inline constexpr int kCopyCommand = 0xE001;
inline constexpr int kSelectAllCommand = 0xE002;
inline constexpr int kSaveCommand = 0xE003;

// Sets the clipboard to `text` (as Unicode text).
void SetClipboardText(HWND owner, const std::string& text);

}  // namespace pikorem::win32
