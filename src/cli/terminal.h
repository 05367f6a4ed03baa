// The little the console runner asks of the terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace pikorem::cli {

// True when `stream` is a terminal (not a file or a pipe).
bool IsTerminal(std::FILE* stream);

// The width of the terminal behind `stream` in columns; 80 when unknown.
std::size_t TerminalColumns(std::FILE* stream);

// Writes `text` (the core's text) to `stream`. On a Windows console as
// characters (WriteConsoleW, after what the stream holds in its buffer), so
// that every name shows as it is whatever the console's code page; everywhere
// else its bytes as they are: UTF-8 on Windows, the host's bytes on POSIX.
void WriteText(std::FILE* stream, std::string_view text);

// "pikorem-cli: <message>" on a line of standard error, after what standard
// output holds.
void PrintError(std::string_view message);

// True when the user's language is Japanese: POSIX, the locale that messages
// follow (LC_ALL, else LC_MESSAGES, else LANG) is ja_*; Windows, the user's
// interface language.
bool UserSpeaksJapanese();

}  // namespace pikorem::cli
