// The program entry: the application titled "ピコレム", its windows and the
// message loop, which runs until the main window is closed.
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

#include <memory>
#include <string>

#include "front/auto_run.h"
#include "params/params.h"
#include "support/file_services.h"
#include "win32/UnitMain.h"
#include "win32/controls.h"
#include "win32/program.h"

namespace {

// Whether the command line holds /auto (in any case).
bool AutoAsked() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return false;
  bool asked = false;
  for (int i = 1; i < count; ++i) {
    if (CompareStringOrdinal(args[i], -1, L"/auto", -1, TRUE) == CSTR_EQUAL) asked = true;
  }
  LocalFree(args);
  return asked;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  pikorem::win32::InitControls();
  std::unique_ptr<pikorem::FileServices> fs = pikorem::NewFileServices();
  std::string settings = pikorem::SettingsFilePath(*fs);
  pikorem::win32::Guard([&] { settings = pikorem::ApplySettingsFile(*fs, settings); });

  // /auto (the Task Scheduler's task): nothing opens unless a run is due and
  // its destination is there.
  const bool automatic = AutoAsked();
  if (automatic) {
    const pikorem::front::AutoStart start = pikorem::front::AskAutoStart(*fs, settings);
    if (!start.open) return start.exit_status;
  }

  pikorem::win32::Program program(*fs, settings);
  program.FormMain().set_quit_on_destroy(true);
  if (automatic) program.FormMain().set_automatic();
  program.FormMain().Show();
  // The run handles the window's messages while it goes on.
  if (automatic) program.FormMain().AutoRun();
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (program.FormMain().TranslateKey(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
