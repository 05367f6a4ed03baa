/*
 * Answers what the console program needs to know about its terminal and user, and writes its text,
 * with one implementation for Windows and one for POSIX. PrintError is shared and goes through
 * WriteText, which on Windows chooses between the console's character call and plain bytes.
 * WriteText reports no failure, so a caller that cares has to check the stream itself.
 */
#include "cli/terminal.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "support/wide_text_windows.h"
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
  // Both edges of the window are inclusive, hence the + 1: Left 0 and Right 119 make 120 columns.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<std::size_t>(columns) : kDefaultColumns;
}

namespace {

// The console behind `stream`, or null when it leads to a file, a pipe or a
// device. Asked once per stream: the runner writes to two streams only.
HANDLE ConsoleOf(std::FILE* stream) {
  static const auto ask = [](std::FILE* s) -> HANDLE {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(s)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a real console. _isatty would also accept other character
    // devices such as NUL.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
  };
  // Static, so a stream redirected after the first call keeps its old answer.
  static const HANDLE out = ask(stdout);
  static const HANDLE err = ask(stderr);
  if (stream == stdout) return out;
  if (stream == stderr) return err;
  return ask(stream);
}

}  // namespace

void WriteText(std::FILE* stream, std::string_view text) {
  const HANDLE console = ConsoleOf(stream);
  if (console == nullptr) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  // WriteConsoleW bypasses the stream's buffer, so text already held there must go out first or it
  // would appear after this text.
  std::fflush(stream);
  thread_local std::wstring wide;
  wide = Wide(text);
  for (std::size_t done = 0; done < wide.size();) {
    // Long text goes out in pieces: 40000 units are written as 16384, 16384 and 7232. The
    // parentheses around std::min keep the min macro of windows.h from expanding.
    const DWORD chunk = static_cast<DWORD>((std::min<std::size_t>)(wide.size() - done, 16384));
    DWORD written = 0;
    // A call that writes nothing also ends the loop, which would otherwise never advance.
    if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) {
      return;
    }
    done += written;
  }
}

bool UserSpeaksJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

#else

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

std::size_t TerminalColumns(std::FILE* stream) {
  winsize size{};
  // The call can succeed with a width of 0 when the terminal's size was never set, so that counts
  // as unknown too.
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
  return size.ws_col;
}

bool UserSpeaksJapanese() {
  // The first of these that is set and not empty names the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first value found decides even when it isn't Japanese: LC_ALL=C with LANG=ja_JP.UTF-8
    // gives false.
    if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ja");
  }
  return false;
}

#endif

void PrintError(std::string_view message) {
  // Standard output may be fully buffered; without the flush, earlier result lines would show up
  // after the error.
  std::fflush(stdout);
  WriteText(stderr, "pikorem-cli: ");
  WriteText(stderr, message);
  WriteText(stderr, "\n");
}

}  // namespace pikorem::cli
