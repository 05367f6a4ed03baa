// pikorem-cli: one backup run with the saved parameters, without a window.
#include <string>
#include <vector>

#include "cli/runner.h"

#if defined(_WIN32)
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

#include "support/wide_text_windows.h"

// The arguments as the system has them, in UTF-16, turned into the core's
// UTF-8: the code page's form (argv) would change a path the code page cannot
// spell, and hold a Japanese one in Shift-JIS.
int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(pikorem::Utf8(wide[i]));
  if (wide != nullptr) LocalFree(wide);
  return pikorem::cli::RunCli(args);
}
#else
int main(int argc, char** argv) {
  return pikorem::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
