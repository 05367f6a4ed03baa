// The program entry: the application titled "ピコレム", its windows and the
// message loop, which runs until the main window is closed.
#include <windows.h>

#include <memory>
#include <string>

#include "params/params.h"
#include "support/file_services.h"
#include "win32/UnitMain.h"
#include "win32/controls.h"
#include "win32/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  pikorem::win32::InitControls();
  std::unique_ptr<pikorem::FileServices> fs = pikorem::NewFileServices();
  std::string settings = pikorem::SettingsFilePath(*fs);
  pikorem::win32::Guard([&] { settings = pikorem::ApplySettingsFile(*fs, settings); });

  pikorem::win32::Program program(*fs, settings);
  program.FormMain().set_quit_on_destroy(true);
  program.FormMain().Show();
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (program.FormMain().TranslateKey(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
