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
// about a destination short of room in front of it, and answers いいえ. Prints the run's wall time,
// the longest time between two rounds of message handling, and how long the
// window took to answer a message posted to it every 20 ms from another thread
// (the longest waits, with where the run stood then).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// The probe's message: its lparam is when it was posted (performance counter).
constexpr UINT kProbeMessage = WM_APP + 1;
constexpr std::chrono::milliseconds kProbeInterval{20};

long long Ticks() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double TicksPerMs() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(frequency.QuadPart) / 1000.0;
}

// One probe message's wait, and where the run stood when it was answered.
struct Wait {
  double ms = 0;
  double at_ms = 0;  // since the start
  std::size_t found = 0, logged = 0;
  std::string status;
};

// A message-only window whose timer looks at the run while it goes on, and
// which answers the probe's messages.
class Watcher : public pikorem::win32::Window {
 public:
  Watcher(pikorem::TFormMain& form, std::size_t lines, std::string shot)
      : form_(form), lines_(lines), shot_(std::move(shot)) {
    CreateWindowOfClass("PikoremBenchWatcher", "", 0, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    if (!shot_.empty()) SetTimer(hwnd(), 1, 20, nullptr);
  }

  // From another thread: a message every kProbeInterval until StopProbe.
  void StartProbe() {
    start_ = Ticks();
    probing_ = true;
    probe_ = std::thread([this] {
      const HWND target = hwnd();
      while (probing_.load()) {
        PostMessageW(target, kProbeMessage, 0, static_cast<LPARAM>(Ticks()));
        std::this_thread::sleep_for(kProbeInterval);
      }
    });
  }
  void StopProbe() {
    probing_ = false;
    if (probe_.joinable()) probe_.join();
  }
  ~Watcher() override { StopProbe(); }

  // The longest waits, longest first.
  std::vector<Wait> Longest(std::size_t n) const {
    std::vector<Wait> sorted = waits_;
    std::sort(sorted.begin(), sorted.end(),
              [](const Wait& a, const Wait& b) { return a.ms > b.ms; });
    if (sorted.size() > n) sorted.resize(n);
    return sorted;
  }
  // How many waits took longer than `ms`.
  std::size_t Over(double ms) const {
    return static_cast<std::size_t>(
        std::count_if(waits_.begin(), waits_.end(), [ms](const Wait& w) { return w.ms > ms; }));
  }
  std::size_t Answered() const { return waits_.size(); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == kProbeMessage) {
      const long long now = Ticks();
      Wait wait;
      wait.ms = static_cast<double>(now - static_cast<long long>(lparam)) / ticks_per_ms_;
      wait.at_ms = static_cast<double>(now - start_) / ticks_per_ms_;
      // Only the long ones keep their status: the others are counted.
      if (wait.ms > 10) {
        wait.found = form_.ListBox1.Count();
        wait.logged = form_.ListBox2.Count();
        wait.status = form_.Binding().status();
      }
      waits_.push_back(std::move(wait));
      return 0;
    }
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
  const double ticks_per_ms_ = TicksPerMs();
  long long start_ = 0;
  std::atomic<bool> probing_{false};
  std::thread probe_;
  std::vector<Wait> waits_;
};

// The status up to its first space (where the run stands: "12390/19450").
std::string Where(const std::string& status) { return status.substr(0, status.find(' ')); }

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
  watcher.StartProbe();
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
  watcher.StopProbe();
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
  printf("probe: %zu messages answered, over 20 ms %zu, over 30 ms %zu, over 50 ms %zu\n",
         watcher.Answered(), watcher.Over(20), watcher.Over(30), watcher.Over(50));
  for (const Wait& wait : watcher.Longest(5)) {
    printf("probe wait %.1f ms at %.0f ms: found %zu, logged %zu, status %s\n", wait.ms, wait.at_ms,
           wait.found, wait.logged, Where(wait.status).c_str());
  }
  return 0;
}
