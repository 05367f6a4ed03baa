// The Windows window program's harness, for the benchmark and the screenshots:
// one backup run in Pikorem.exe's own windows (under Wine on a virtual
// display), timed, and pictures of the main window taken from the screen.
//
//   pikorem-win32-bench.exe SETTINGS [--during N SHOT.bmp] [--after SHOT.bmp]
//                           [--para SHOT.bmp] [--version SHOT.bmp] [--schedule SHOT.bmp]
//                           [--space SHOT.bmp]
//
// SETTINGS is the settings file (a drive path). --during takes the picture once
// the result log holds N lines, --after once the run is over; --para and
// --version open the parameters and version dialogs after the run and take
// their pictures; --space takes one of the main window with the question
// about a destination short of room in front of it, and answers いいえ. Prints the run's wall time
// and the longest time between two rounds of message handling.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "params/params.h"
#include "support/file_services.h"
#include "win32/UnitMain.h"
#include "win32/UnitPara.h"
#include "win32/UnitSchedule.h"
#include "win32/UnitVersion.h"
#include "win32/controls.h"
#include "win32/program.h"
#include "win32/screen_shot.h"

namespace {

// A message-only window whose timer looks at the run while it goes on.
class Watcher : public pikorem::win32::Window {
 public:
  Watcher(pikorem::TFormMain& form, std::size_t lines, std::string shot)
      : form_(form), lines_(lines), shot_(std::move(shot)) {
    CreateWindowOfClass("PikoremBenchWatcher", "", 0, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    if (!shot_.empty()) SetTimer(hwnd(), 1, 20, nullptr);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_TIMER && !shot_.empty() && form_.Binding().Log().size() >= lines_) {
      KillTimer(hwnd(), 1);
      form_.Binding().Flush();
      if (!pikorem::win32::ShootWindow(form_.hwnd(), shot_))
        fprintf(stderr, "cannot write %s\n", shot_.c_str());
      shot_.clear();
      return 0;
    }
    return Window::HandleMessage(message, wparam, lparam);
  }

 private:
  pikorem::TFormMain& form_;
  std::size_t lines_;
  std::string shot_;
};

// The dialog being photographed by ShootDialog, and where to.
pikorem::win32::DialogForm* shot_dialog = nullptr;
std::string shot_file;
bool shot_written = false;

void CALLBACK ShootShownDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  shot_written = pikorem::win32::ShootWindow(shot_dialog->hwnd(), shot_file);
  shot_dialog->Close(pikorem::win32::DialogForm::kResultNone);
}

// Shows `dialog` modally, as the menu does, and photographs it once it is drawn.
bool ShootDialog(pikorem::win32::DialogForm& dialog, const std::string& file) {
  shot_dialog = &dialog;
  shot_file = file;
  shot_written = false;
  SetTimer(nullptr, 0, 300, ShootShownDialog);
  dialog.ShowModal();
  return shot_written;
}

// The question box being waited for by ShootQuestion, and where it goes.
std::string question_file;
HWND question_owner = nullptr;
int question_ticks = 0;  // since the box appeared
bool question_written = false;

BOOL CALLBACK FindQuestion(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Every 50 ms on the window's thread, inside the box's own message loop once
// it is there: the picture once it has been drawn, then いいえ.
void CALLBACK ShootQuestion(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindQuestion, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr || ++question_ticks < 10) return;
  KillTimer(nullptr, timer);
  question_written = pikorem::win32::ShootWindow(question_owner, question_file);
  PostMessageW(box, WM_COMMAND, IDNO, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr,
            "usage: %s SETTINGS [--during N SHOT.bmp] [--after SHOT.bmp] [--para SHOT.bmp] "
            "[--version SHOT.bmp] [--schedule SHOT.bmp] [--space SHOT.bmp]\n",
            argv[0]);
    return 2;
  }
  std::size_t during_lines = 0;
  std::string during_shot, after_shot, para_shot, version_shot, schedule_shot, space_shot;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--during" && i + 2 < argc) {
      during_lines = std::strtoul(argv[i + 1], nullptr, 10);
      during_shot = argv[i + 2];
      i += 2;
    } else if (arg == "--after" && i + 1 < argc) {
      after_shot = argv[++i];
    } else if (arg == "--para" && i + 1 < argc) {
      para_shot = argv[++i];
    } else if (arg == "--version" && i + 1 < argc) {
      version_shot = argv[++i];
    } else if (arg == "--schedule" && i + 1 < argc) {
      schedule_shot = argv[++i];
    } else if (arg == "--space" && i + 1 < argc) {
      space_shot = argv[++i];
    } else {
      fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  pikorem::win32::InitControls();
  std::unique_ptr<pikorem::FileServices> fs = pikorem::NewFileServices();
  const std::string settings = pikorem::ApplySettingsFile(*fs, argv[1]);
  pikorem::win32::Program program(*fs, settings);
  pikorem::TFormMain& form = program.FormMain();
  form.Show();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

  Watcher watcher(form, during_lines, during_shot);
  if (!space_shot.empty()) {
    question_file = space_shot;
    question_owner = form.hwnd();
    SetTimer(nullptr, 0, 50, ShootQuestion);
  }
  const auto start = std::chrono::steady_clock::now();
  // A start the run control refuses (a destination missing or held, room
  // declined) is an error for the window's error display; here it is printed.
  try {
    form.R2Click();
  } catch (const std::exception& refused) {
    fprintf(stderr, "start refused: %s\n", refused.what());
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  if (!space_shot.empty() && !question_written) {
    fprintf(stderr, "no question to photograph for %s\n", space_shot.c_str());
    return 1;
  }
  if (!after_shot.empty() && !pikorem::win32::ShootWindow(form.hwnd(), after_shot)) {
    fprintf(stderr, "cannot write %s\n", after_shot.c_str());
    return 1;
  }
  if (!para_shot.empty() && !ShootDialog(program.FormPara(), para_shot)) {
    fprintf(stderr, "cannot write %s\n", para_shot.c_str());
    return 1;
  }
  if (!version_shot.empty() && !ShootDialog(program.FormVersion(), version_shot)) {
    fprintf(stderr, "cannot write %s\n", version_shot.c_str());
    return 1;
  }
  if (!schedule_shot.empty() && !ShootDialog(program.FormSchedule(), schedule_shot)) {
    fprintf(stderr, "cannot write %s\n", schedule_shot.c_str());
    return 1;
  }
  printf("found %zu, logged %zu, run %.0f ms, longest pause %.1f ms\n",
         form.Binding().FoundRows().size(), form.Binding().Log().size(), ms, form.LongestPause());
  printf("longest pause ended with the status: %s\n", form.LongestPauseStatus().c_str());
  return 0;
}
