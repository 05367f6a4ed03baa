/*
 * Builds the main window and connects it to the backup run. The constructor creates controls and
 * menu; SetForms later adds the dialogs and control_, which is null before that and after
 * FormDestroy. Toolbar buttons call Perform directly, while menu entries and the F8 key reach it
 * through WM_COMMAND and Command. The run works on the window's own thread and calls back into the
 * view methods at the end to show rows, status and progress. HandlePendingEvents keeps the window
 * responsive meanwhile, so handlers can be entered in the middle of a run.
 */
#include "win32/UnitMain.h"

#include <commdlg.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/backup_engine.h"
#include "front/auto_run.h"
#include "front/forms.h"
#include "front/log_text.h"
#include "front/second_panel.h"
#include "front/window_geometry.h"
#include "front/window_rules.h"
#include "params/params.h"
#include "support/file_services.h"
#include "win32/UnitHistory.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace pikorem {

using win32::Guard;
using win32::Narrow;
using win32::Text;
using win32::Wide;

namespace {

using front::forms::kMain;
constexpr int kToolbarHeight = kMain.toolbar_height;
constexpr int kProgressHeight = kMain.progress_height;
constexpr int kSplitterHeight = kMain.splitter_height;
// How often the window takes what the run handed over while a loop of the
// system (a menu, a drag, a message box) holds its thread.
constexpr UINT_PTR kTickTimer = 1;
// The least height either list keeps when the splitter moves.
constexpr int kLeastListHeight = 24;

// The file the log was saved to last in this program.
std::string& LastSavedLog() {
  // Empty until the first save; it lasts as long as the process and is not written to the
  // settings.
  static std::string last;
  return last;
}

std::string DocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  // S_OK alone counts: S_FALSE, which the shell returns for a folder that does not exist, also
  // ends in an empty text.
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) {
    return {};
  }
  return Narrow(path);
}

// Returns the chosen path as core text, or an empty string when the dialog is cancelled or fails.
// The dialog structure holds bare pointers into the local strings and the buffer, so these must
// live until GetSaveFileNameW returns.
std::string DefaultSaveFilePicker(HWND owner) {
  // Room for the longest path the system takes.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring name = Wide(Text(front::forms::kSaveLogName));
  // The buffer carries the proposed name in and the chosen path out. copy writes no terminator;
  // the zeros the buffer was filled with provide it.
  name.copy(file.data(), name.size());
  // Pairs of a description and a pattern, each ending in a zero.
  std::wstring filter;
  for (const front::forms::Filter& each : front::forms::SaveLogFilters()) {
    const std::wstring pattern = each.pattern ? Wide(each.pattern) : L"*.*";
    // A name "Text" with the pattern "*.txt" becomes "Text (*.txt)", zero, "*.txt", zero. The
    // zeros are appended with push_back because a literal would end at them.
    filter += Wide(Text(each.name)) + L" (" + pattern + L")";
    filter.push_back(L'\0');
    filter += pattern;
    filter.push_back(L'\0');
  }
  const std::wstring title = Wide(Text(front::forms::kSaveLogTitle));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  // The list must end in two zeros: the last pair brings one, c_str() the other.
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  const std::wstring folder = Wide(front::SaveLogFolder(LastSavedLog(), DocumentsFolder()));
  if (!folder.empty()) dialog.lpstrInitialDir = folder.c_str();
  const std::wstring extension = Wide(front::forms::kSaveLogExtension);
  dialog.lpstrDefExt = extension.c_str();
  // OFN_NOCHANGEDIR keeps the process's current directory where it was, so browsing for a folder
  // does not shift what relative paths mean.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return {};
  return Narrow(file.data());
}

}  // namespace

// Replaceable; SaveLogClick treats an empty picker like a cancelled dialog.
TFormMain::SaveFilePickerFn TFormMain::SaveFilePicker = DefaultSaveFilePicker;

namespace {

bool DefaultBackupNowQuestion(HWND owner, const std::string& question) {
  // Yes is the default button here, unlike in ConfirmShortSpace. A box that could not be shown
  // returns 0 and so counts as No.
  return MessageBoxW(owner, Wide(question).c_str(), Wide(Text(win32::kTitle)).c_str(),
                     MB_YESNO | MB_ICONWARNING) == IDYES;
}

}  // namespace

// Replaceable; when it is empty, ShowLastBackup asks nothing and starts nothing.
TFormMain::BackupNowQuestionFn TFormMain::BackupNowQuestion = DefaultBackupNowQuestion;
win32::BalloonNotifier::ShellNotify TFormMain::NoticeShell = &Shell_NotifyIconW;
// About as long as the system shows a balloon.
DWORD TFormMain::NoticeLinger = 8000;

// The order matters: FormCreate runs Layout, which moves the controls that BuildLayout has
// created. No run can start yet, as control_ is made in SetForms.
TFormMain::TFormMain(FileServices& fs) : fs_(fs) {
  CreateWindowOfClass("TFormMain", Text(front::forms::kTitle),
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                      kMain.outer_width, kMain.outer_height, nullptr, nullptr);
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(win32::MainFont()), FALSE);
  BuildLayout();
  BuildMenu();
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  // Counter steps per millisecond: a frequency of 10,000,000 gives 10,000, so 25,000 steps count
  // as 2.5 ms in HandlePendingEvents.
  ticks_per_ms_ = static_cast<double>(frequency.QuadPart) / 1000.0;
  Guard([this] { FormCreate(); });
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::BuildLayout() {
  Panel1.Create({.parent = hwnd(),
                 .id = kPanel1,
                 .bevel = win32::Panel::Bevel::kRaised,
                 .colour = RGB(255, 255, 255)});
  for (const front::forms::ToolButton& button : front::forms::Toolbar()) {
    win32::FlatButton* made = ButtonOf(button.command);
    // A toolbar entry without a button member in this window is left out.
    if (!made) continue;
    made->Create({.at = {Panel1.hwnd(), ButtonIdOf(button.command), button.place},
                  .picture = PictureOf(button.command),
                  .hint = Text(button.hint)});
    // The handler keeps its own copy of the command, since it runs long after the loop's reference
    // is gone.
    const front::forms::Command command = button.command;
    made->on_click = [this, command] { Perform(command); };
  }

  Panel2.Create({.parent = hwnd(), .id = kPanel2, .bevel = win32::Panel::Bevel::kRaised});
  // The bands are placed by Layout as the window is sized.
  ProgBar.Create({.at = {Panel2.hwnd(), kProgBar, {0, 0, 10, 10}}});

  Panel3.Create({.parent = hwnd(), .id = kPanel3, .bevel = win32::Panel::Bevel::kLowered});
  DisplayLabel.Create({.at = {Panel3.hwnd(), kDisplayLabel, {0, 0, 10, 12}},
                       .text = "DisplayLabel",
                       .align = win32::Label::Align::kCenter});
  ListBox1.Create(
      {.at = {Panel3.hwnd(), kListBox1, {0, 0, 10, 10}}, .item_height = kMain.row_height});
  Splitter1.Create({.parent = Panel3.hwnd(), .id = kSplitter1});
  ListBox2.Create(
      {.at = {Panel3.hwnd(), kListBox2, {0, 0, 10, 10}}, .item_height = kMain.row_height});
  ListBox2.set_follows_end(true);
  ListBox2.on_save = [this] { SaveLogClick(); };
  ListBox2.on_focus = [this] {
    const int focused = ListBox2.FocusedRow();
    // Focus can change while there is no run control, before SetForms or after FormDestroy; there
    // is no log to select in then.
    if (control_) {
      Binding().SelectLogRow(focused < 0 ? std::nullopt : std::optional<std::size_t>(focused));
    }
  };
  Splitter1.on_drag = [this](int top) {
    const RECT inner = Panel3.Inner();
    const int label = std::max(12, win32::LineHeight(win32::MainFont()));
    const int room = static_cast<int>(inner.bottom - inner.top) - label - kSplitterHeight;
    // The splitter's top becomes a height for the upper list that leaves both lists their least
    // height. With a room of 300 the range is 24 to 276, so a drag to 290 gives 276. With a room
    // of 40 the upper limit would be 16; the inner max raises it to 24, because std::clamp needs
    // its limits in order.
    list1_height_ = std::clamp(top - static_cast<int>(inner.top) - label, kLeastListHeight,
                               std::max(kLeastListHeight, room - kLeastListHeight));
    Layout();
  };

  StatusBar1.Create({.parent = hwnd(), .id = kStatusBar1, .height = kMain.status_height});
  StatusBar1.SetPanels({-1});
  StatusBar1.on_click = [this](int panel) {
    // Panels count from 0: ShowStatus writes panel 0, and panel 1 is the one that ShowSecondPanel
    // fills.
    if (panel == 1) FailuresClick();
  };
}

// Builds the menu from the shared description in front::forms. Command walks the same description
// to turn an entry's number back into its command, so the two must go on using IdOf alike.
void TFormMain::BuildMenu() {
  MainMenu1 = CreateMenu();
  std::vector<ACCEL> keys;
  for (const front::forms::Menu& menu : front::forms::MainMenu()) {
    HMENU popup = CreatePopupMenu();
    for (const front::forms::Entry& entry : menu.entries) {
      if (entry.separator()) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      const int id = IdOf(entry.command);
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(id), win32::MenuCaption(entry).c_str());
      if (entry.key == front::forms::Key::kF8) {
        // The key carries its entry's number, so F8 arrives as the same WM_COMMAND as a click on
        // the entry.
        keys.push_back({FVIRTKEY, VK_F8, static_cast<WORD>(id)});
      }
    }
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                Wide(Text(menu.caption)).c_str());
  }
  // The popups belong to the menu they were appended to, and the menu belongs to the window from
  // here on; the system frees them with the window.
  SetMenu(hwnd(), MainMenu1);
  if (!keys.empty())
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

// True means the message is used up and must not be dispatched as well. Keys are taken just for
// this window and its children, so F8 pressed in a dialog does not act on the main window. The
// program's message loop and HandlePendingEvents both ask here first.
bool TFormMain::TranslateKey(MSG* msg) {
  return accelerators_ && (msg->hwnd == hwnd() || IsChild(hwnd(), msg->hwnd)) &&
         TranslateAcceleratorW(hwnd(), accelerators_, msg);
}

// A command without a case gets 0. Command picks the first entry with a matching number, so a new
// menu command needs a case and a number of its own here.
int TFormMain::IdOf(front::forms::Command command) {
  using front::forms::Command;
  switch (command) {
    case Command::kExit:
      return kExit1;
    case Command::kStart:
      return kR2;
    case Command::kStop:
      return kN2;
    case Command::kNextFailure:
      return kNextFailure;
    case Command::kParameters:
      return kN1;
    case Command::kVersion:
      return kA1;
    case Command::kHistory:
      return kHistory1;
    case Command::kSchedule:
      return kN3;
    default:
      return 0;
  }
}

win32::FlatButton* TFormMain::ButtonOf(front::forms::Command command) {
  return front::forms::ToolButtonOf(*this, command);
}

// Commands other than start and parameters fall to the third button, as they do in PictureOf. The
// answer therefore means something only for a command that ButtonOf has a button for, which
// BuildLayout checks first.
int TFormMain::ButtonIdOf(front::forms::Command command) {
  switch (command) {
    case front::forms::Command::kStart:
      return kSpeedButton1;
    case front::forms::Command::kParameters:
      return kSpeedButton2;
    default:
      return kSpeedButton3;
  }
}

int TFormMain::PictureOf(front::forms::Command command) {
  switch (command) {
    case front::forms::Command::kStart:
      return IDI_START;
    case front::forms::Command::kParameters:
      return IDI_PARAMS;
    default:
      return IDI_STOP;
  }
}

void TFormMain::N3Click() { ShowModal(forms_.schedule); }

void TFormMain::Perform(front::forms::Command command) {
  front::forms::PerformMainCommand(*this, command);
}

// Stacks the bands from the top at fixed heights and gives the rest, down to the status bar, to
// the panel with the two lists. It runs at creation, on WM_SIZE and while the splitter is dragged.
void TFormMain::Layout() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int width = client.right;
  const int height = client.bottom;
  // The status bar adjusts itself first, because its height is read next and limits the lists'
  // panel.
  StatusBar1.Resized();
  const int status = StatusBar1.Height();
  MoveWindow(Panel1.hwnd(), 0, 0, width, kToolbarHeight, TRUE);
  MoveWindow(Panel2.hwnd(), 0, kToolbarHeight, width, kProgressHeight, TRUE);
  const RECT bar = Panel2.Inner();
  ProgBar.Move(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
  const int lists_top = kToolbarHeight + kProgressHeight;
  MoveWindow(Panel3.hwnd(), 0, lists_top, width, std::max(0, height - status - lists_top), TRUE);
  const RECT r = Panel3.Inner();
  const int left = r.left, top = r.top, bottom = r.bottom;
  const int inner_width = r.right - r.left;
  // The documented heights, or a line of the font where that is taller.
  const int label = std::max(12, win32::LineHeight(win32::MainFont()));
  DisplayLabel.Move(left, top, inner_width, label);
  const int room = bottom - top - label - kSplitterHeight;
  // list1_height_ is the wanted height and stays untouched here, so a window made small and then
  // large again gets its upper list back. With 200 wanted, a room of 300 gives 200, a room of 150
  // gives 126 and leaves 24 for the lower list, and a room of 10 gives 0 instead of -14.
  const int list1 = std::max(0, std::min(list1_height_, room - kLeastListHeight));
  ListBox1.Move(left, top + label, inner_width, list1);
  MoveWindow(Splitter1.hwnd(), left, top + label + list1, inner_width, kSplitterHeight, TRUE);
  const int list2_top = top + label + list1 + kSplitterHeight;
  ListBox2.Move(left, list2_top, inner_width, std::max(0, bottom - list2_top));
}

// forms.params must not be null, as it is dereferenced here. The lists are given their rows after
// control_ is made, since the rows are reached through it.
void TFormMain::SetForms(const Forms& forms) {
  forms_ = forms;
  control_ =
      std::make_unique<front::RunControl>(*forms.params, fs_, static_cast<front::RunView&>(*this));
  ListBox1.set_rows(&Binding().FoundRows());
  ListBox2.set_rows(&Binding().Log());
}

void TFormMain::FormCreate() {
  // The found list keeps its height; the result log takes what is left.
  list1_height_ = kMain.found_list_height;
  Layout();
}

void TFormMain::FormShow() {
  // The parameters are loaded before the run control is told of the showing and before the last
  // backup is judged.
  if (forms_.load_params) forms_.load_params();
  if (control_) control_->Shown();
  ShowLastBackup();
}

void TFormMain::ShowLastBackup() {
  if (!control_) return;
  const std::optional<std::string> warning = control_->ShowLastBackup(automatic_);
  // Without a warning there is no question; a Yes starts a run just as the start command does.
  if (warning && BackupNowQuestion && BackupNowQuestion(hwnd(), *warning)) R2Click();
}

void TFormMain::History1Click() {
  if (!control_ || !forms_.params || !control_->MayOpenDialog()) return;
  // The window is created on first use and then kept. It reads the history again whenever it is
  // shown, but the settings path stays the one it was created with.
  if (!history_) {
    history_ = std::make_unique<TFormHistory>(hwnd(), fs_, forms_.params->settings_file());
  }
  history_->ShowModal();
}

// The lists hold pointers to rows reached through control_, so they are detached before it is
// destroyed.
void TFormMain::FormDestroy() {
  ListBox1.set_rows(nullptr);
  ListBox2.set_rows(nullptr);
  control_.reset();
}

void TFormMain::Show() {
  if (!shown_before_) {
    shown_before_ = true;
    bool restored = false;
    // If reading the kept geometry throws, Guard shows the error, restored stays false and the
    // window is centred instead.
    Guard([this, &restored] { restored = RestoreGeometry(); });
    if (!restored) CenterOn(nullptr);
  }
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
  // This comes after the window is on screen, because FormShow may put a question to the user and
  // start a run.
  Guard([this] { FormShow(); });
}

void TFormMain::R2Click() {
  if (!control_) return;
  // A start command during a run must leave last_events_ alone, or the pause in progress would be
  // measured too short.
  if (!control_->Running()) {
    // The pauses of this run are measured from its start.
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    last_events_ = now.QuadPart;
  }
  control_->Start();
}

void TFormMain::N2Click() {
  if (control_) control_->Stop();
}

void TFormMain::N1Click() {
  // The dialog opens inside a callback, so the run control decides whether it opens and can act
  // before and after it.
  if (control_ && forms_.para) control_->EditParameters([this] { forms_.para->ShowModal(); });
}

void TFormMain::A1Click() { ShowModal(forms_.version); }

// Leaving by the menu takes the same path as the window's close button, so a run in progress can
// hold it back and the geometry is saved.
void TFormMain::Exit1Click() { SendMessageW(hwnd(), WM_CLOSE, 0, 0); }

void TFormMain::SaveLogClick() {
  const std::string chosen = SaveFilePicker ? SaveFilePicker(hwnd()) : std::string();
  if (chosen.empty()) return;  // cancelled
  front::SaveLog(Binding().Log(), chosen, fs_);
  // Remembered only after SaveLog has returned: an error escaping it leaves the next proposed
  // folder as it was.
  LastSavedLog() = chosen;
}

// Carries out the run of a start with /auto, then closes the window or leaves it open, as
// front::CloseAfterAutoRun decides. Trigger and notifier are set before Start so that they hold
// for this run.
void TFormMain::AutoRun() {
  if (!control_) return;
  control_->set_trigger(RunTrigger::kSchedule);
  notifier_ = std::make_unique<win32::BalloonNotifier>(nullptr, NoticeShell);
  // The control gets a bare pointer. FormDestroy resets the control in the destructor's body,
  // before the member notifier_ goes.
  control_->set_notifier(notifier_.get());
  // Stays false when Start throws, in which case Guard has shown the error.
  bool started = false;
  Guard([&] { started = control_->Start(); });
  if (front::CloseAfterAutoRun(*control_, started)) {
    // The balloon goes with the program: it stays a while first.
    if (notifier_->shown()) win32::BalloonNotifier::Linger(NoticeLinger);
    Exit1Click();
    return;
  }
  // The window stays open, so the user is led straight to a failed line if the run has one.
  if (started) FailuresClick();
}

void TFormMain::FailuresClick() {
  // During a run and in its summary after it, while there are failures.
  if (!Binding().second_panel().enabled) return;
  const int focused = ListBox2.FocusedRow();
  // The search starts from the focused line, or without a starting point when no line has the
  // focus.
  const std::optional<std::size_t> next = Binding().NextFailure(
      focused < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(focused)));
  if (!next) return;  // failures without a line: their reasons are the tooltip
  // The selected line is where the next search starts, so repeated clicks move on through the
  // failures.
  ListBox2.SelectOnly(*next);
  ListBox2.Focus();
}

// Returns false when no geometry is kept or its text cannot be read as one; Show then centres the
// window.
bool TFormMain::RestoreGeometry() {
  if (!forms_.params) return false;
  const std::optional<front::WindowGeometry> kept =
      front::ParseGeometry(front::ReadGeometryText(fs_, forms_.params->settings_file()));
  if (!kept) return false;
  const front::Rect& frame = kept->frame;
  // Brought onto the screen it is nearest to (a screen may be gone).
  RECT place{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &screen);
  const RECT& work = screen.rcWork;
  const front::Rect fitted = front::FitToScreen(
      frame, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // The present placement is read first so that the fields not set below keep valid values. Both
  // calls need length filled in.
  GetWindowPlacement(hwnd(), &wp);
  wp.rcNormalPosition = {fitted.left, fitted.top, fitted.left + fitted.width,
                         fitted.top + fitted.height};
  // The position is set without showing the window yet.
  wp.showCmd = SW_HIDE;
  SetWindowPlacement(hwnd(), &wp);
  // Maximizing comes after the normal position is set, so that restoring the window later returns
  // it to the kept frame.
  if (kept->maximized) ShowWindow(hwnd(), SW_MAXIMIZE);
  return true;
}

void TFormMain::SaveGeometry() {
  if (!forms_.params) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd(), &wp)) return;
  // This is the frame of the window when neither maximized nor minimized. A maximized window thus
  // keeps its normal size beside the flag, and a minimized one is kept as a normal window.
  const RECT& r = wp.rcNormalPosition;
  front::WindowGeometry geometry;
  geometry.frame = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  geometry.maximized = wp.showCmd == SW_SHOWMAXIMIZED;
  front::WriteGeometryText(fs_, forms_.params->settings_file(), front::FormatGeometry(geometry));
}

void TFormMain::ShowModal(win32::DialogForm* dialog) {
  // Not once the program is ending; the window shows where a run stands, as
  // the run waits behind the dialog.
  if (!dialog || !control_ || !control_->MayOpenDialog()) return;
  dialog->ShowModal();
}

// A number that belongs to no menu entry does nothing.
void TFormMain::Command(int id) {
  for (const front::forms::Menu& menu : front::forms::MainMenu()) {
    for (const front::forms::Entry& entry : menu.entries) {
      if (!entry.separator() && IdOf(entry.command) == id) {
        Perform(entry.command);
        return;
      }
    }
  }
}

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_COMMAND:
      // Menus and accelerators send no window handle in lparam. A control sends its own, and its
      // message goes on to the base class below.
      if (lparam == 0) {
        // A menu entry (or an accelerator).
        const int id = LOWORD(wparam);
        Guard([this, id] { Command(id); });
        return 0;
      }
      break;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize = {200, 200};
      return 0;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      // The system suggests a frame that suits the new screen's scale; the change of size brings a
      // WM_SIZE, and with it Layout.
      SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // During a run the run goes on to its end with the window shown; the
      // window closes then (CloseAfterRun).
      if (control_ && !control_->RequestClose()) return 0;
      // The geometry is read while the window still exists and is visible. The guard lets the
      // window close even when the settings cannot be written.
      Guard([this] { SaveGeometry(); });
      ShowWindow(hwnd(), SW_HIDE);
      DestroyWindow(hwnd());
      return 0;
    case WM_TIMER:
      if (wparam == kTickTimer) {
        // tick_ may be empty: KillTimer does not remove a WM_TIMER that is already queued, so one
        // can still arrive after StopTicks.
        if (tick_) Guard([this] { tick_(); });
        return 0;
      }
      break;
    case WM_DESTROY:
      // The program entry asks for this on the main window; without it the message loop would go
      // on after the window is gone.
      if (quit_on_destroy_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return Form::HandleMessage(message, wparam, lparam);
}

// ---------------------------------------------------------------------------
// What the run control shows

void TFormMain::ShowStatus(const std::string& text) { StatusBar1.SetPanelText(0, text); }

void TFormMain::ShowSecondPanel(const front::SecondPanel& panel) {
  // LR_SHARED leaves the icon with the system, so it must not be destroyed here. A null icon shows
  // the panel without a warning sign.
  HICON icon =
      panel.visible() && panel.warns
          ? static_cast<HICON>(LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, 16, 16, LR_SHARED))
          : nullptr;
  StatusBar1.SetSecondPanel(panel, icon);
}

// The row count is all that is passed; the list fetches the rows from the source given in
// SetForms.
void TFormMain::ShowFoundRows(std::size_t rows) { ListBox1.Update(rows); }

void TFormMain::ShowLogRows(std::size_t rows) { ListBox2.Update(rows); }

void TFormMain::ShowProgress(int min, int max, int position) {
  const front::BarRange bar = front::BarFor(min, max, position);
  ProgBar.SetRange(bar.min, bar.max);
  ProgBar.SetPosition(bar.position);
}

void TFormMain::ShowExtensions(const std::string& text) { DisplayLabel.SetText(text); }

void TFormMain::SetCommandState(bool start, bool parameters, bool stop) {
  SpeedButton1.Enable(start);
  SpeedButton2.Enable(parameters);
  SpeedButton3.Enable(stop);
}

void TFormMain::ResetCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }

void TFormMain::FocusFoundList() { ListBox1.Focus(); }

// Called from within a run to handle the messages that have gathered. It also records the longest
// time the window went without being served, together with the status shown then.
void TFormMain::HandlePendingEvents() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  // Zero means that no starting time has been taken yet; R2Click sets one for a new run.
  if (last_events_ != 0 && control_ && control_->Running()) {
    const double pause = static_cast<double>(now.QuadPart - last_events_) / ticks_per_ms_;
    if (pause > longest_pause_ms_) {
      longest_pause_ms_ = pause;
      longest_pause_status_ = Binding().status();
    }
  }
  MSG msg;
  // Empties the queue. A stop click or a request to close reaches its handler here, inside the
  // running backup.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // For the loop that waits beyond the run.
      PostQuitMessage(static_cast<int>(msg.wParam));
      // PeekMessageW has taken WM_QUIT off the queue, so the loop must stop here; going on would
      // fetch the newly posted one again and again.
      break;
    }
    if (TranslateKey(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The clock starts again after the messages are handled, so time spent in their handlers does
  // not count as a pause of the run.
  QueryPerformanceCounter(&now);
  last_events_ = now.QuadPart;
}

// Posted, not sent: the close is handled by a later message loop and not inside the run control's
// own call. Sending it would destroy the window before this call returns.
void TFormMain::CloseAfterRun() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

void TFormMain::StartTicks(std::chrono::milliseconds interval, std::function<void()> tick) {
  // A timer's messages are handled in every loop of the system: a menu's, a
  // drag's, a message box's.
  tick_ = std::move(tick);
  // Set after tick_, so the first timer message finds it. A further StartTicks reuses the same
  // timer number and so replaces the timer.
  SetTimer(hwnd(), kTickTimer, static_cast<UINT>(interval.count()), nullptr);
}

void TFormMain::StopTicks() {
  KillTimer(hwnd(), kTickTimer);
  tick_ = nullptr;
}

bool TFormMain::ConfirmShortSpace(const std::string& question) {
  // No is the default button, so pressing Enter without reading does not go ahead with too little
  // space.
  return MessageBoxW(hwnd(), Wide(question).c_str(), Wide(Text(front::forms::kTitle)).c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace pikorem
