// The little the console runner asks of the terminal.
#pragma once

#include <cstddef>
#include <cstdio>

namespace pikorem::cli {

// True when `stream` is a terminal (not a file or a pipe).
bool IsTerminal(std::FILE* stream);

// The width of the terminal behind `stream` in columns; 80 when unknown.
std::size_t TerminalColumns(std::FILE* stream);

// True when the user's language is Japanese: POSIX, the locale that messages
// follow (LC_ALL, else LC_MESSAGES, else LANG) is ja_*; Windows, the user's
// interface language.
bool UserSpeaksJapanese();

}  // namespace pikorem::cli
