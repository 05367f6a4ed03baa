// The forms both windows draw, as data: captions, menus with their commands
// and keys, hints and places. The Qt window and the Win32 window build their
// menus, toolbar and list menus from these tables and map each Command to
// their own handler, so a caption or a menu entry is one edit here and the two
// windows cannot drift apart. Texts are UTF-8 as written here; a window turns
// them into its own form (Qt strings, wide strings) at its edge.
//
// A new dialog reached from the main menu adds its Command below and one
// Entry to its menu in MainMenu(); each window then maps the Command.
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
