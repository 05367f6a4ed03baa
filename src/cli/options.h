// The command line of the console runner:
// pikorem-cli [--ini FILE] [--dry-run] [--jobs N] [--no-space-check] [--version].
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/status.h"

namespace pikorem::cli {

struct Options {
  bool help = false;
  bool version = false;
  bool dry_run = false;
  // Copy all the same when the estimate says the destination is too small.
  bool no_space_check = false;
  std::optional<std::string> ini;  // as given: a host path or a drive path
  std::optional<int> jobs;         // threads for the file work; none: the settings file's
};

// Reads the arguments that follow the program name into `options`; a failure
// carries the usage error.
Status ParseOptions(const std::vector<std::string>& args, Options& options);

}  // namespace pikorem::cli
