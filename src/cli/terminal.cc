/*
 * Answers what kind of stream the output is, how wide it is and which language the user reads,
 * with one set of definitions for Windows and one for POSIX. Nothing is cached, so each width
 * request sees the current size.
 */
#include "cli/terminal.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#endif

namespace pikorem::cli {

namespace {
constexpr std::size_t kDefaultColumns = 80;
}

#if defined(_WIN32)

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

std::size_t TerminalColumns(std::FILE* stream) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info)) {
    return kDefaultColumns;
  }
  // Both window edges are inclusive: 0 to 119 is 120 columns.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<std::size_t>(columns) : kDefaultColumns;
}

bool UserSpeaksJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

#else

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

std::size_t TerminalColumns(std::FILE* stream) {
  winsize size{};
  // A terminal that does not know its size can report zero columns with the call succeeding.
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
  return size.ws_col;
}

bool UserSpeaksJapanese() {
  // The first of these that is set and not empty names the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty value decides even when it is not Japanese: LC_ALL=C overrides
    // LANG=ja_JP.UTF-8.
    if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ja");
  }
  return false;
}

#endif

}  // namespace pikorem::cli
