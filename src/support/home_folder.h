// The user's home folder on POSIX systems: where C: maps by default and where
// an installed program's settings go.
#pragma once

#include <string>

namespace pikorem {

// $HOME when it is absolute, else the home folder of the process's effective
// user from the user database; empty when neither gives an absolute folder.
std::string HomeFolder();

}  // namespace pikorem
