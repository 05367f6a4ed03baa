// The little the console runner asks of the terminal.
#pragma once

#include <cstddef>
#include <cstdio>

namespace pikorem::cli {

// True when `stream` is a terminal (not a file or a pipe).
bool IsTerminal(std::FILE* stream);

// The width of the terminal behind `stream` in columns; 80 when unknown.
std::size_t TerminalColumns(std::FILE* stream);

}  // namespace pikorem::cli
