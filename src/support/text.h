// Path and text helpers. Strings are byte strings in the system's code page;
// positions are 1-based byte positions and 0 means "none". The helpers marked
// multi-byte aware skip trail bytes of the active code page (codepage.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pikorem {

// Removes every leading and trailing byte of value 32 or less.
std::string TrimBlanks(std::string_view s);

// Maps bytes 'a'..'z' to 'A'..'Z', byte by byte (trail bytes too), no locale.
std::string AsciiUpper(std::string_view s);

// Position of the first occurrence of `sub` in `s`; 0 if absent or either is empty.
std::size_t PosOf(std::string_view sub, std::string_view s);

// At most `count` bytes of `s` from position `start` (below 1 counts as 1);
// empty when `start` is beyond the end or `count` is negative.
std::string CopyBytes(std::string_view s, long long start, long long count);

// Position of the last byte of `s` that is in `delimiters` and is not a trail
// byte; 0 if none. Multi-byte aware.
std::size_t LastDelimiter(std::string_view delimiters, std::string_view s);

// The extension with its dot ('C:\a.JPG' -> '.JPG'), or empty. Multi-byte aware.
std::string ExtOf(std::string_view path);

// The text up to and including the last '\' or ':', or empty. Multi-byte aware.
std::string FolderOf(std::string_view path);

// 'X:' for a drive path, '\\server\share' for a network path, else empty.
std::string DriveOf(std::string_view path);

// `path` without its extension, followed by `ext`. Multi-byte aware.
std::string SwapExt(std::string_view path, std::string_view ext);

// `s` with a final '\' (that is not a trail byte) added when missing.
std::string WithBackslash(std::string_view s);
// Appends WithBackslash(s) to `out`.
void AppendWithBackslash(std::string& out, std::string_view s);

// Every occurrence of `from` replaced by `to`, left to right, without overlap;
// an occurrence never starts inside a double-byte character.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// Appends the comma-separated items of `text` to `list` and returns it: a text
// without a comma is appended as it stands; otherwise each item is trimmed and a
// final empty item is dropped.
std::vector<std::string>& CommaToList(std::string_view text, std::vector<std::string>& list);

// Clears `list` and fills it with the items of `text`, separated by commas or
// blanks, with double-quoted items (the extension filter's syntax).
void SplitCommaText(std::string_view text, std::vector<std::string>& list);

}  // namespace pikorem
