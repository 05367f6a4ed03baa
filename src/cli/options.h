// The command line of the console runner:
// pikorem-cli [--ini FILE] [--dry-run] [--jobs N] [--no-space-check] [--history] [--notify]
// [--version], and the schedule's: --scheduled, --schedule-show, --schedule-install,
// --schedule-remove.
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
  bool scheduled = false;          // started by the system's schedule: run only when due
  bool schedule_show = false;
  bool schedule_install = false;
  bool schedule_remove = false;
  bool history = false;  // print the run history instead of running
  bool notify = false;   // a desktop notice at the end of the run
};

// Reads the arguments that follow the program name into `options`; a failure
// carries the usage error.
Status ParseOptions(const std::vector<std::string>& args, Options& options);

}  // namespace pikorem::cli
