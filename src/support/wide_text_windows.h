// The core's text is UTF-8 on Windows as on Linux; the system speaks UTF-16.
// Every call to the system converts here, at its edge, and gives every path in
// its long form ('\\?\C:\...', '\\?\UNC\server\share\...'), so that no name
// is changed on the way (the code page's "A" functions would give '?' or a
// best-fit name for a character they cannot spell) and no path is bounded by
// the 260 characters of the short form. For the window's edge too; it does
// not include <windows.h>.
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// `utf8` in UTF-16; false (and `wide` unspecified) when `utf8` is not valid
// UTF-8, which no name of the system can be.
bool ToWide(std::string_view utf8, std::wstring& wide);

// `wide` in UTF-8; false when it holds an unpaired surrogate, which UTF-8
// cannot spell (`utf8` then holds the text with U+FFFD in its place, for
// showing).
bool ToUtf8(std::wstring_view wide, std::string& utf8);

// ToWide and ToUtf8 for texts known to convert (the program's own texts, the
// system's messages); what cannot convert becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// The long form of the system path `path` (UTF-8), resolved as the system
// resolves a path of the short form: relative to the working directory, '/'
// read as '\', "." and ".." and doubled separators taken out, blanks and dots
// at the end of a name dropped. A path in a device or long form ('\\.\',
// '\\?\') is kept as it is. False when `path` is not valid UTF-8 or cannot be
// resolved.
bool ToLongPath(std::string_view path, std::wstring& long_path);

// Why a text could not be converted: an invalid name, in the program's language.
const std::string& NotUnicodeReason();

}  // namespace pikorem
