// pikorem-cli: one backup run with the saved parameters, without a window.
#include <string>
#include <vector>

#include "cli/runner.h"

int main(int argc, char** argv) {
  return pikorem::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
