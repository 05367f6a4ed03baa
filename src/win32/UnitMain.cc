#include "win32/UnitMain.h"

#include <commdlg.h>
#include <windowsx.h>

// The file services' members, not the Win32 macros of these names.
#undef CopyFile
#undef WriteProfileString

#include <algorithm>
#include <cstdio>

#include "engine/backup_engine.h"
#include "engine/engine_settings.h"
#include "params/params.h"
#include "support/error.h"
#include "support/file_services.h"
#include "win32/pumping_file_services.h"
#include "win32/resource.h"

namespace pikorem {

using win32::Guard;
using win32::Text;

namespace {

constexpr int kOuterWidth = 598;
constexpr int kOuterHeight = 513;
constexpr int kToolbarHeight = 36;
constexpr int kProgressHeight = 19;
constexpr int kSplitterHeight = 4;
// The least height either list keeps when the splitter moves.
constexpr int kLeastListHeight = 24;

std::string DefaultSaveFilePicker(HWND owner) {
  char file[MAX_PATH] = {};
  const std::string& name = Text("ピコレム.txt");
  snprintf(file, sizeof file, "%s", name.c_str());
  // Pairs of a description and a pattern, each ending in a zero byte.
  std::string filter = Text("テキスト ファイル (*.txt)");
  filter.push_back('\0');
  filter += "*.txt";
  filter.push_back('\0');
  filter += Text("すべてのファイル (*.*)");
  filter.push_back('\0');
  filter += "*.*";
  filter.push_back('\0');
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrTitle = Text("ログを保存").c_str();
  dialog.lpstrDefExt = "txt";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameA(&dialog)) return {};
  return file;
}

}  // namespace

TFormMain::SaveFilePickerFn TFormMain::SaveFilePicker = DefaultSaveFilePicker;

TFormMain::TFormMain(FileServices& fs) : fs_(fs) {
  CreateWindowOfClass("TFormMain", Text(win32::kTitle), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                      CW_USEDEFAULT, CW_USEDEFAULT, kOuterWidth, kOuterHeight, nullptr, nullptr);
  SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(win32::MainFont()), FALSE);
  BuildLayout();
  BuildMenu();
  monitor_ = std::make_unique<win32::MainMonitor>(
      win32::MonitorControls{&StatusBar1, &ListBox1, &ListBox2, &ProgBar, &DisplayLabel,
                             &SpeedButton1, &SpeedButton2, &SpeedButton3});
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
      AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), Text(entry).c_str());
    }
    AppendMenuA(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), Text(caption).c_str());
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
  ListBox1.Update();
  ListBox2.Update();
}

void TFormMain::SetForms(const Forms& forms) {
  forms_ = forms;
  engine_fs_ = std::make_unique<win32::PumpingFileServices>(fs_, *monitor_);
  engine_ = std::make_unique<BackupEngine>(*forms.params, *engine_fs_, *monitor_);
}

void TFormMain::FormCreate() {
  // The found list keeps its height; the result log takes what is left.
  list1_height_ = 173;
  Layout();
}

void TFormMain::FormShow() {
  if (forms_.load_params) forms_.load_params();
  DisplayLabel.SetText("");
  monitor_->SetCommandState(true, true, false);
  monitor_->SetStopFlag(false);
}

void TFormMain::FormDestroy() {
  engine_.reset();
  engine_fs_.reset();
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
  if (!engine_) return;
  struct AfterRun {
    TFormMain* form;
    bool started;
    ~AfterRun() {
      if (!started) return;
      form->monitor_->Flush();
      // A close asked for during the run ends the program now.
      if (form->close_requested_) PostMessageA(form->hwnd(), WM_CLOSE, 0, 0);
    }
  };
  const bool refused = engine_->Running();
  AfterRun after{this, !refused};
  if (!refused) engine_->set_jobs(ReadJobs(fs_, forms_.params->settings_file()));
  engine_->Run();
}

void TFormMain::N2Click() { monitor_->SetStopFlag(true); }

void TFormMain::N1Click() { ShowModal(forms_.para); }

void TFormMain::A1Click() { ShowModal(forms_.version); }

void TFormMain::Exit1Click() { SendMessageA(hwnd(), WM_CLOSE, 0, 0); }

void TFormMain::SaveLogClick() {
  const std::string chosen = SaveFilePicker ? SaveFilePicker(hwnd()) : std::string();
  if (chosen.empty()) return;  // cancelled
  const win32::RowList& rows = monitor_->log();
  std::string text;
  for (std::size_t i = 0; i < rows.Count(); ++i) {
    text += rows.Row(i);
    text += "\r\n";
  }
  const std::string path = fs_.FromNativePath(chosen);
  const Status written = path.empty() ? Status::Failure(0, Text("ドライブのパスで表せません"))
                                      : fs_.WriteTextFile(path, text);
  if (!written.ok()) throw Error(chosen + Text(" に書き込めません: ") + written.message());
}

void TFormMain::FailuresClick() {
  if (ListBox2.ShowNextFailure()) ListBox2.Focus();
}

bool TFormMain::RestoreGeometry() {
  if (!forms_.params) return false;
  const std::string kept =
      fs_.ReadProfileString(forms_.params->settings_file(), kWindowSection, kGeometryKey, "");
  int left = 0, top = 0, width = 0, height = 0, maximized = 0;
  char end = 0;
  if (sscanf(kept.c_str(), "%d,%d,%d,%d,%d%c", &left, &top, &width, &height, &maximized, &end) !=
          5 ||
      width < 100 || height < 100) {
    return false;
  }
  // A place on a screen that is gone is not restored.
  RECT place{left, top, left + width, top + height};
  if (!MonitorFromRect(&place, MONITOR_DEFAULTTONULL)) return false;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(hwnd(), &wp);
  wp.rcNormalPosition = place;
  wp.showCmd = SW_HIDE;
  SetWindowPlacement(hwnd(), &wp);
  if (maximized) ShowWindow(hwnd(), SW_MAXIMIZE);
  return true;
}

void TFormMain::SaveGeometry() {
  if (!forms_.params) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd(), &wp)) return;
  const RECT& r = wp.rcNormalPosition;
  const std::string value = std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                            std::to_string(r.right - r.left) + "," +
                            std::to_string(r.bottom - r.top) + "," +
                            (wp.showCmd == SW_SHOWMAXIMIZED ? "1" : "0");
  const std::string& file = forms_.params->settings_file();
  if (!fs_.WriteProfileString(file, kWindowSection, kGeometryKey, value).ok()) {
    throw Error(file + Text(" に書き込めません"));
  }
}

void TFormMain::ShowModal(Form* dialog) {
  if (!dialog || close_requested_) return;
  monitor_->Flush();  // a run waits behind the dialog: show where it stands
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
      if (engine_ && engine_->Running()) {
        // The run goes on to its end with the window shown; R2Click closes it then.
        close_requested_ = true;
        monitor_->ShowClosing();
        return 0;
      }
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

}  // namespace pikorem
