// In which form a settings file is kept on Windows. The system's profile
// functions read a file in the code page (as every older copy wrote it) and a
// file in UTF-16 with its byte-order mark alike, and write each in its own form.
// A file stays in the code page as long as everything stored in it can be
// spelt there; the first value that cannot (a Korean folder on a Japanese
// Windows) turns the file into UTF-16, whole and without loss, and so it stays.
// An older copy, which reads through the code page functions, still reads such
// a file: every value the code page can spell as before, the others with '?'
// in place of what it cannot.
#pragma once

#include <string>
#include <string_view>

#include "support/status.h"

namespace pikorem {

// True when the code page spells `text` exactly (no character replaced and
// none by a best-fit look-alike).
bool FitsCodePage(std::wstring_view text);

// True when file `path` (long form) is in UTF-16 with its mark.
bool IsUnicodeProfile(const wchar_t* path);

// Rewrites file `path` (long form; a file of our own, the copy that a write
// works on) in UTF-16 with its mark: its text read in the code page, or as
// UTF-8 where it starts with UTF-8's mark. A missing file becomes a file of
// the mark alone.
Status MakeUnicodeProfile(const wchar_t* path);

}  // namespace pikorem
