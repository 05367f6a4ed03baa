// Drives a Pikorem.exe of its own from outside, as a user does: starts it,
// waits for its main window, starts a backup from the menu, waits for the run's
// final status, closes the window and waits for the program to end.
//
//   window_driver.exe PIKOREM_EXE
//
// Prints the final status (in the system's code page); exits with 0 when the
// run ended with "コピー終了!!" and the program ended by itself after the close.
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "support/system_text.h"
#include "support/wide_text_windows.h"

namespace {

// The menu entry "バックアップ実行(&R)" (TFormMain::kR2).
constexpr int kStartCommand = 202;

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (process == search->process && std::string(name) == "TFormMain" && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

std::string TextOf(HWND window) {
  // A status bar answers WM_GETTEXT with its first panel's text; the system
  // carries it across processes.
  // Read as characters and compared in UTF-8, the core's text form.
  wchar_t text[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, sizeof text / sizeof text[0],
                      reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return pikorem::Utf8(text);
}

int Fail(const char* what) {
  fprintf(stderr, "window_driver: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: window_driver.exe PIKOREM_EXE");
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &program)) {
    return Fail("cannot start the program");
  }
  WaitForInputIdle(program.hProcess, 30000);
  Search search{program.dwProcessId, nullptr};
  for (int i = 0; i < 300 && !search.found; ++i) {
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  if (!search.found) return Fail("the main window did not show");
  HWND status = FindWindowExA(search.found, nullptr, STATUSCLASSNAMEA, nullptr);
  if (!status) return Fail("the main window has no status bar");

  PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(kStartCommand, 0), 0);
  const std::string& finished = pikorem::SystemText("コピー終了!!");
  const std::string& stopped = pikorem::SystemText("中止しました!!");
  std::string shown;
  for (int i = 0; i < 1200; ++i) {
    shown = TextOf(status);
    if (shown == finished || shown == stopped) break;
    Sleep(100);
  }
  printf("%s\n", shown.c_str());

  PostMessageA(search.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(program.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(program.hProcess, 1);
    return Fail("the program did not end after its window was closed");
  }
  DWORD exit_code = 1;
  GetExitCodeProcess(program.hProcess, &exit_code);
  CloseHandle(program.hThread);
  CloseHandle(program.hProcess);
  if (shown != finished) return Fail("the run did not finish");
  if (exit_code != 0) return Fail("the program ended with an error");
  return 0;
}
