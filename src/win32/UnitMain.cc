#include "win32/UnitMain.h"

#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/backup_engine.h"
#include "front/log_text.h"
#include "front/second_panel.h"
#include "front/window_geometry.h"
#include "params/params.h"
#include "support/file_services.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace pikorem {

using win32::Guard;
using win32::Narrow;
using win32::Text;
using win32::Wide;

namespace {

constexpr int kOuterWidth = 598;
constexpr int kOuterHeight = 513;
constexpr int kToolbarHeight = 36;
constexpr int kProgressHeight = 19;
constexpr int kSplitterHeight = 4;
// The least height either list keeps when the splitter moves.
constexpr int kLeastListHeight = 24;

std::string DefaultSaveFilePicker(HWND owner) {
  // Room for the longest path the system takes.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring name = Wide(Text("ピコレム.txt"));
  name.copy(file.data(), name.size());
  // Pairs of a description and a pattern, each ending in a zero.
  std::wstring filter = Wide(Text("テキスト ファイル (*.txt)"));
  filter.push_back(L'\0');
  filter += L"*.txt";
  filter.push_back(L'\0');
  filter += Wide(Text("すべてのファイル (*.*)"));
  filter.push_back(L'\0');
  filter += L"*.*";
  filter.push_back(L'\0');
  const std::wstring title = Wide(Text("ログを保存"));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"txt";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return {};
  return Narrow(file.data());
}

}  // namespace

TFormMain::SaveFilePickerFn TFormMain::SaveFilePicker = DefaultSaveFilePicker;

TFormMain::TFormMain(FileServices& fs) : fs_(fs) {
  CreateWindowOfClass("TFormMain", Text(win32::kTitle), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                      CW_USEDEFAULT, CW_USEDEFAULT, kOuterWidth, kOuterHeight, nullptr, nullptr);
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(win32::MainFont()), FALSE);
  BuildLayout();
  BuildMenu();
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  ticks_per_ms_ = static_cast<double>(frequency.QuadPart) / 1000.0;
  Guard([this] { FormCreate(); });
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::BuildLayout() {
  Panel1.Create(hwnd(), kPanel1, win32::Panel::Bevel::kRaised, RGB(255, 255, 255));
  SpeedButton1.Create(Panel1.hwnd(), kSpeedButton1, IDI_START, Text("バックアップを開始する"), 0, 1,
                      33, 33);
  SpeedButton2.Create(Panel1.hwnd(), kSpeedButton2, IDI_PARAMS, Text("パラメータを設定する"), 36, 1,
                      33, 33);
  SpeedButton3.Create(Panel1.hwnd(), kSpeedButton3, IDI_STOP, Text("処理を中止する"), 72, 1, 33,
                      33);
  SpeedButton1.on_click = [this] { SpeedButton1Click(); };
  SpeedButton2.on_click = [this] { SpeedButton2Click(); };
  SpeedButton3.on_click = [this] { SpeedButton3Click(); };

  Panel2.Create(hwnd(), kPanel2, win32::Panel::Bevel::kRaised);
  ProgBar.Create(Panel2.hwnd(), kProgBar, 0, 0, 10, 10);

  Panel3.Create(hwnd(), kPanel3, win32::Panel::Bevel::kLowered);
  DisplayLabel.Create(Panel3.hwnd(), kDisplayLabel, "DisplayLabel", 0, 0, 10, 12,
                      win32::Label::Align::kCenter);
  ListBox1.Create(Panel3.hwnd(), kListBox1, 0, 0, 10, 10, 12);
  Splitter1.Create(Panel3.hwnd(), kSplitter1);
  ListBox2.Create(Panel3.hwnd(), kListBox2, 0, 0, 10, 10, 12);
  ListBox2.set_follows_end(true);
  ListBox2.on_save = [this] { SaveLogClick(); };
  Splitter1.on_drag = [this](int top) {
    const RECT inner = Panel3.Inner();
    const int label = std::max(12, win32::LineHeight(win32::MainFont()));
    const int room = static_cast<int>(inner.bottom - inner.top) - label - kSplitterHeight;
    list1_height_ = std::clamp(top - static_cast<int>(inner.top) - label, kLeastListHeight,
                               std::max(kLeastListHeight, room - kLeastListHeight));
    Layout();
  };

  StatusBar1.Create(hwnd(), kStatusBar1, 19);
  StatusBar1.SetPanels({-1});
  StatusBar1.on_click = [this](int panel) {
    if (panel == 1) FailuresClick();
  };
}

void TFormMain::BuildMenu() {
  MainMenu1 = CreateMenu();
  auto popup = [this](const char* caption,
                      std::initializer_list<std::pair<int, const char*>> entries) {
    HMENU menu = CreatePopupMenu();
    for (const auto& [id, entry] : entries) {
      AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), Wide(Text(entry)).c_str());
    }
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), Wide(Text(caption)).c_str());
  };
  popup("ファイル(&F)", {{kExit1, "終了(&X)"}});
  popup("実行(&R)", {{kR2, "バックアップ実行(&R)"}, {kN2, "実行を中止する(&E)"}});
  popup("オプション(&O)", {{kN1, "パラメータの設定(&P)"}});
  popup("ヘルプ(&H)", {{kA1, "バージョン(&A)"}});
  SetMenu(hwnd(), MainMenu1);
}

void TFormMain::Layout() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int width = client.right;
  const int height = client.bottom;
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
  const int list1 = std::max(0, std::min(list1_height_, room - kLeastListHeight));
  ListBox1.Move(left, top + label, inner_width, list1);
  MoveWindow(Splitter1.hwnd(), left, top + label + list1, inner_width, kSplitterHeight, TRUE);
  const int list2_top = top + label + list1 + kSplitterHeight;
  ListBox2.Move(left, list2_top, inner_width, std::max(0, bottom - list2_top));
}

void TFormMain::SetForms(const Forms& forms) {
  forms_ = forms;
  control_ =
      std::make_unique<front::RunControl>(*forms.params, fs_, static_cast<front::RunView&>(*this));
  ListBox1.set_rows(&Binding().FoundRows());
  ListBox2.set_rows(&Binding().Log());
}

void TFormMain::FormCreate() {
  // The found list keeps its height; the result log takes what is left.
  list1_height_ = 173;
  Layout();
}

void TFormMain::FormShow() {
  if (forms_.load_params) forms_.load_params();
  if (control_) control_->Shown();
}

void TFormMain::FormDestroy() {
  ListBox1.set_rows(nullptr);
  ListBox2.set_rows(nullptr);
  control_.reset();
}

void TFormMain::Show() {
  if (!shown_before_) {
    shown_before_ = true;
    bool restored = false;
    Guard([this, &restored] { restored = RestoreGeometry(); });
    if (!restored) CenterOn(nullptr);
  }
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
  Guard([this] { FormShow(); });
}

void TFormMain::R2Click() {
  if (!control_) return;
  if (!Engine().Running()) {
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

void TFormMain::N1Click() { ShowModal(forms_.para); }

void TFormMain::A1Click() { ShowModal(forms_.version); }

void TFormMain::Exit1Click() { SendMessageW(hwnd(), WM_CLOSE, 0, 0); }

void TFormMain::SaveLogClick() {
  const std::string chosen = SaveFilePicker ? SaveFilePicker(hwnd()) : std::string();
  if (chosen.empty()) return;  // cancelled
  front::SaveLog(Binding().Log(), chosen, fs_);
}

void TFormMain::FailuresClick() {
  // During a run and in its summary after it, while there are failures.
  if (!Binding().second_panel().enabled) return;
  const int focused = ListBox2.FocusedRow();
  const std::optional<std::size_t> next = Binding().NextFailure(
      focused < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(focused)));
  if (!next) return;  // failures without a line: their reasons are the tooltip
  ListBox2.SelectOnly(*next);
  ListBox2.Focus();
}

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
  GetWindowPlacement(hwnd(), &wp);
  wp.rcNormalPosition = {fitted.left, fitted.top, fitted.left + fitted.width,
                         fitted.top + fitted.height};
  wp.showCmd = SW_HIDE;
  SetWindowPlacement(hwnd(), &wp);
  if (kept->maximized) ShowWindow(hwnd(), SW_MAXIMIZE);
  return true;
}

void TFormMain::SaveGeometry() {
  if (!forms_.params) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd(), &wp)) return;
  const RECT& r = wp.rcNormalPosition;
  front::WindowGeometry geometry;
  geometry.frame = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  geometry.maximized = wp.showCmd == SW_SHOWMAXIMIZED;
  front::WriteGeometryText(fs_, forms_.params->settings_file(), front::FormatGeometry(geometry));
}

void TFormMain::ShowModal(Form* dialog) {
  // Not once the program is ending; the window shows where a run stands, as
  // the run waits behind the dialog.
  if (!dialog || !control_ || !control_->MayOpenDialog()) return;
  dialog->ShowModal();
}

void TFormMain::Command(int id) {
  switch (id) {
    case kExit1:
      Exit1Click();
      break;
    case kR2:
      R2Click();
      break;
    case kN2:
      N2Click();
      break;
    case kN1:
      N1Click();
      break;
    case kA1:
      A1Click();
      break;
    default:
      break;
  }
}

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_COMMAND:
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
      SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // During a run the run goes on to its end with the window shown; the
      // window closes then (CloseAfterRun).
      if (control_ && !control_->RequestClose()) return 0;
      Guard([this] { SaveGeometry(); });
      ShowWindow(hwnd(), SW_HIDE);
      DestroyWindow(hwnd());
      return 0;
    case WM_DESTROY:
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
  if (!panel.visible()) {
    StatusBar1.SetSecondPanel("", nullptr, "");
    return;
  }
  // Tooltips break their lines at CR LF.
  std::string tip;
  for (char c : panel.tooltip) {
    if (c == '\n') tip += '\r';
    tip += c;
  }
  HICON icon =
      panel.warns
          ? static_cast<HICON>(LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, 16, 16, LR_SHARED))
          : nullptr;
  StatusBar1.SetSecondPanel(panel.text, icon, tip);
}

void TFormMain::ShowFoundRows(std::size_t rows) { ListBox1.Update(rows); }

void TFormMain::ShowLogRows(std::size_t rows) { ListBox2.Update(rows); }

void TFormMain::ShowProgress(int min, int max, int position) {
  // An empty range would leave the bar full: a run with nothing to copy shows
  // an empty bar instead.
  if (max > min) {
    ProgBar.SetRange(min, max);
    ProgBar.SetPosition(position);
  } else {
    ProgBar.SetRange(min, min + 1);
    ProgBar.SetPosition(min);
  }
}

void TFormMain::ShowExtensions(const std::string& text) { DisplayLabel.SetText(text); }

void TFormMain::SetCommandState(bool start, bool parameters, bool stop) {
  SpeedButton1.Enable(start);
  SpeedButton2.Enable(parameters);
  SpeedButton3.Enable(stop);
}

void TFormMain::ResetCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }

void TFormMain::FocusFoundList() { ListBox1.Focus(); }

void TFormMain::HandlePendingEvents() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  if (last_events_ != 0 && Engine().Running()) {
    longest_pause_ms_ = std::max(longest_pause_ms_,
                                 static_cast<double>(now.QuadPart - last_events_) / ticks_per_ms_);
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // For the loop that waits beyond the run.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  QueryPerformanceCounter(&now);
  last_events_ = now.QuadPart;
}

void TFormMain::CloseAfterRun() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

}  // namespace pikorem
