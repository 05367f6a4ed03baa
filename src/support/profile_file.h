// Profile (INI) text read and edited as a byte buffer, by the rules of the
// Win32 profile functions. Reading and writing the file itself is the caller's.
//
// Reading: section and key names match without regard to case (ASCII letters,
// never the trail byte of a double-byte character); only the first section of
// a name is read (a later one of the same name is ignored); lines end in LF or CR LF;
// a line starting with ';' is a comment; a key line is "name=value"; names and
// values are trimmed and a value enclosed in a matching pair of quotes loses
// them; a value ends at a NUL byte and is cut to kMaxProfileValue bytes. A
// UTF-8 byte-order mark before the first line is skipped.
//
// Writing: the key is replaced where it stands in the first section of its
// name ("name=value", the name as the file spells it), a missing key is added
// after the last key line of that section, a missing section at the end of the
// text. Every other byte is kept;
// new lines end like the text's first line (CR LF when it has none, as Windows
// writes them, so settings files are the same on every platform).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pikorem {

// The most a read returns (the Win32 callers' buffer holds 2048 bytes with the NUL).
inline constexpr std::size_t kMaxProfileValue = 2047;

// The value of `key` in `section`; nothing when the section or key is missing.
std::optional<std::string> ReadProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// True when `section`, `key` and `value` can be stored so that they read back:
// no CR, LF or NUL anywhere, names not blank, and a key without '=' that does
// not start like a comment or a section line. Names are trimmed before use.
bool CanStoreProfileValue(std::string_view section, std::string_view key, std::string_view value);

// The reason given when CanStoreProfileValue refuses, in the core's text form
// and the program's language.
const std::string& NotAProfileValueReason();

// `text` with `key`=`value` stored in `section`. Call only when
// CanStoreProfileValue holds.
std::string WriteProfileValue(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view value);

}  // namespace pikorem
