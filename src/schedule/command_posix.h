// Runs a program of the system and waits for it: for the user's service
// manager (systemctl --user), which has no library interface of its own that a
// program may count on.
#pragma once

#include <string>
#include <vector>

namespace pikorem {

struct CommandResult {
  int exit_status = -1;  // -1: it could not be started, or a signal ended it
  std::string output;    // standard output and standard error, as written
};

// `argv[0]` is looked up on PATH.
CommandResult RunCommand(const std::vector<std::string>& argv);

}  // namespace pikorem
