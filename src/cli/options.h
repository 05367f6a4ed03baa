// The command line of the console runner: pikorem-cli [--ini FILE] [--dry-run]
// [--jobs N] [--version].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pikorem::cli {

struct Options {
  bool help = false;
  bool version = false;
  bool dry_run = false;
  std::optional<std::string> ini;  // as given: a host path or a drive path
  std::optional<int> jobs;         // threads for the file work; none: the settings file's
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the arguments are valid
};

// Reads the arguments that follow the program name.
ParseResult ParseOptions(const std::vector<std::string>& args);

}  // namespace pikorem::cli
