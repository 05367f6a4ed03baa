// The forms both windows draw, as data: captions, menus with their commands
// and keys, hints and places. The Qt window and the Win32 window build their
// menus, toolbar and list menus from these tables and map each Command to
// their own handler, so a caption or a menu entry is one edit here and the two
// windows cannot drift apart. Texts are UTF-8 as written here; a window turns
// them into its own form (Qt strings, wide strings) at its edge.
//
// A new dialog reached from the main menu (履歴, スケジュール): its Command
// below (kHistory, kSchedule are there), one Entry in its menu in MainMenu()
// ("実行履歴(&H)..." under ファイル, "スケジュールの設定(&S)..." under
// オプション), a case in PerformMainCommand naming its handler, the handler in
// both windows, the entry's menu identifier in the Win32 window (IdOf), and the
// dialog's own Dialog description beside VersionDialog(). A tenth category is
// one row of the settings table (params/settings_table.h).
#pragma once

#include <vector>

#include "params/settings_table.h"

namespace pikorem::front::forms {

// The caption of every window and message box of the program.
inline constexpr char kTitle[] = "ピコレム";

// What a menu entry or a toolbar button does.
enum class Command {
  kNone,  // a separator
  kExit,
  kStart,
  kStop,
  kNextFailure,
  kParameters,
  kVersion,
  kHistory,
  kSchedule,
  // A list's own menu.
  kCopy,
  kSelectAll,
  kSaveLog,
};

// The key that gives an entry's command from anywhere in its window.
enum class Key { kNone, kF8, kCtrlC, kCtrlA };
// The key's name as a menu shows it after a tab ("F8", "Ctrl+C"); empty for none.
const char* KeyName(Key key);

struct Entry {
  const char* name;     // the control's documented name (empty for a separator)
  const char* caption;  // with its access key ("(&R)"); empty for a separator
  Command command = Command::kNone;
  Key key = Key::kNone;

  bool separator() const { return command == Command::kNone; }
};

struct Menu {
  const char* caption;
  std::vector<Entry> entries;
};

// The main window's menu bar (MainMenu1), in its order.
const std::vector<Menu>& MainMenu();

// Calls the main window's documented handler of `command` (both windows name
// them alike); false for a command that is not the main window's.
template <class MainWindow>
bool PerformMainCommand(MainWindow& window, Command command) {
  switch (command) {
    case Command::kExit:
      window.Exit1Click();
      return true;
    case Command::kStart:
      window.R2Click();
      return true;
    case Command::kStop:
      window.N2Click();
      return true;
    case Command::kNextFailure:
      window.FailuresClick();
      return true;
    case Command::kParameters:
      window.N1Click();
      return true;
    case Command::kVersion:
      window.A1Click();
      return true;
    case Command::kHistory:
      window.History1Click();
      return true;
    case Command::kSchedule:
      window.N3Click();
      return true;
    default:
      return false;
  }
}
// A list's context menu: copy and select all; the result log adds saving.
std::vector<Entry> ListMenu(bool with_save);

// A place inside the client area of a window (or of its toolbar), in pixels:
// the one type the parameters dialog's table uses too.
using Place = pikorem::Place;

struct ToolButton {
  const char* name;
  Place place;  // inside the toolbar panel
  const char* hint;
  Command command;
};

// The main window's toolbar (Panel1), left to right.
const std::vector<ToolButton>& Toolbar();

// The main window's member that holds the toolbar button of `command`
// (SpeedButton1 to 3 in both windows); null for none.
template <class MainWindow>
auto ToolButtonOf(MainWindow& window, Command command) -> decltype(&window.SpeedButton1) {
  switch (command) {
    case Command::kStart:
      return &window.SpeedButton1;
    case Command::kParameters:
      return &window.SpeedButton2;
    case Command::kStop:
      return &window.SpeedButton3;
    default:
      return nullptr;
  }
}

// The main window's sizes: its outer size when no size is kept, the bands
// from the top, and the found list's first height (the result log takes what
// is left).
struct MainSizes {
  int outer_width = 598;
  int outer_height = 513;
  int toolbar_height = 36;
  int progress_height = 19;
  int status_height = 19;
  int splitter_height = 4;
  int found_list_height = 173;
  int row_height = 12;
  // The room the status bar's first panel always keeps beside the second: a
  // final status ("コピー終了!!", "中止しました!!") is never cut.
  int status_keeps = 160;
};
inline constexpr MainSizes kMain{};

// A dialog: its caption, its size and its controls by their documented names.
// A control's place is in its parent's client area (a group box's for the
// controls inside one); a label's size 0 x 0 is its text's. The categories'
// and the settings' own controls of the parameters dialog are in the settings
// table (params/settings_table.h).
struct Item {
  const char* name;
  const char* text;  // its caption; empty where the control has none
  Place place;
};
struct Dialog {
  const char* caption;
  int width, height;  // the outer size; a fixed dialog's client area (client_size)
  bool client_size;
  std::vector<Item> items;
  // The control named `name` (one of items; a missing name is a fault of the
  // description and throws).
  const Item& operator[](const char* name) const;
};
const Dialog& VersionDialog();
const Dialog& ParametersDialog();
const Dialog& SourceListDialog();
// The 履歴 window. The Win32 window places its controls as given here (its
// ShowLogBtn shows the focused run's log); the Qt window lays the same texts
// out in a window of its own size and shows a run's log as it is selected.
const Dialog& HistoryDialog();
// The height of a row of its list of runs (ListRuns), in pixels.
inline constexpr int kHistoryRowHeight = 16;
// The version label's lead, before the program's version ("version 1.0").
inline constexpr char kVersionLead[] = "version ";
// The program's name in the version dialog is this many pixels high.
inline constexpr int kVersionTitlePixels = 16;

// The window fonts: the main window's and the dialogs', 12 pixels high.
inline constexpr char kMainFontFamily[] = "ＭＳ ゴシック";
inline constexpr char kDialogFontFamily[] = "ＭＳ Ｐゴシック";
inline constexpr int kFontPixels = 12;
// A window font's families, the documented one first, then the Japanese Gothic
// families of other systems that stand in where it is missing (a proportional
// family's own stand-ins first, or captions laid out for it would not fit).
const std::vector<const char*>& FontFamilies(bool dialog);

// "ログを保存…": the save dialog's title, first name and filters.
inline constexpr char kSaveLogTitle[] = "ログを保存";
inline constexpr char kSaveLogName[] = "ピコレム.txt";
inline constexpr char kSaveLogExtension[] = "txt";
struct Filter {
  const char* name;     // as the dialog lists it, without the pattern
  const char* pattern;  // one pattern; null for every file (each system has its own)
};
const std::vector<Filter>& SaveLogFilters();

}  // namespace pikorem::front::forms
