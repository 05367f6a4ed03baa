// Names and paths that the system's path form cannot express. A host file
// system may hold a name with '\' or ':' (POSIX), but a drive path built from
// it would name something else: such a name is never resolved as a path.
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// True when `name`, one directory entry's name, can stand as one name of a
// system path: not empty, not "." or "..", and without '\', '/' or ':' (a '\'
// that is the trail byte of a double-byte character is part of that character).
bool NameFitsPath(std::string_view name);

// True when `path` holds a ':' other than the one right after its drive
// letter ('E:\Backup\A:\x.jpg', '12:30.jpg').
bool HasColonAfterDrive(std::string_view path);

// The reason given when such a name or path is refused, in the core's text form
// and the program's language.
const std::string& NotAPathReason();

}  // namespace pikorem
