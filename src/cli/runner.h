// pikorem-cli as a function: arguments in, exit status out.
#pragma once

#include <string>
#include <vector>

namespace pikorem::cli {

enum ExitStatus : int {
  kExitOk = 0,          // finished, no copy failed
  kExitCopyFailed = 1,  // finished, at least one copy failed or folder could not be read
  // Bad arguments or settings file, settings a run without a window refuses
  // (run_checks.h), or an error that ended the run.
  kExitError = 2,
  kExitStopped = 3,  // stopped by Ctrl+C or SIGTERM
  // The destination filled up during the run, which stopped at the first copy
  // that found it full.
  kExitDestinationFull = 4,
};

// `args` are the arguments after the program name.
int RunCli(const std::vector<std::string>& args);

}  // namespace pikorem::cli
