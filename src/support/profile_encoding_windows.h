// In which form a settings file is kept on Windows. The system's profile
// functions read a file in the code page (as every older copy wrote it) and a
// file in UTF-16 with its byte-order mark alike, and write each in its own form.
// A file stays in the code page as long as everything stored in it can be
// spelt there; the first value that cannot (a Korean folder on a Japanese
// Windows) turns the file into UTF-16, whole and without loss, and so it stays.
// An older copy, which reads through the code page functions, still reads such
// a file: every value the code page can spell as before, the others with '?'
// in place of what it cannot.
//
// A file in UTF-8 (a copy of a Linux settings file, one saved by an editor
// that writes UTF-8, with or without its mark) is read as UTF-8, by the same
// rules as the system's (profile_file.h), and the first write turns it into
// UTF-16 as well: the system's functions would read it in the code page.
#pragma once

#include <string>
#include <string_view>

#include "support/status.h"

namespace pikorem {

enum class ProfileForm { kCodePage, kUtf8, kUtf16 };

// The form of a settings file's bytes: UTF-16 or UTF-8 by their mark, UTF-8
// also where the text holds other characters than ASCII and is valid UTF-8
// (which text in a multi-byte code page practically never is), else the code page.
ProfileForm FormOf(std::string_view data);

// The whole of file `path` (long form); a missing file is empty.
Status ReadWhole(const wchar_t* path, std::string& data);

// True when the code page spells `text` exactly (no character replaced and
// none by a best-fit look-alike).
bool FitsCodePage(std::wstring_view text);

// Rewrites file `path` (long form; a file of our own, the copy that a write
// works on) in UTF-16 with its mark: its text read in its form (FormOf). A
// missing file becomes a file of the mark alone.
Status MakeUnicodeProfile(const wchar_t* path);

}  // namespace pikorem
