// Runs the built pikorem-cli as a child process and collects what it printed.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace pikorem::testing {

struct CliOptions {
  std::vector<std::string> args;
  std::string program;              // empty: the built pikorem-cli
  std::string cwd;                  // empty: the test's working folder
  std::string home;                 // empty: keep $HOME; else also no $XDG_CONFIG_HOME
  bool unprivileged = false;        // as the user nobody (the test must run as root)
  bool stderr_on_terminal = false;  // give it a pseudo-terminal as standard error
  std::string out_file;             // not empty: standard output goes to this file
  // Set in its environment, after LANG=ja_JP.UTF-8 (LC_ALL and LC_MESSAGES unset).
  std::vector<std::pair<std::string, std::string>> env;
};

struct CliResult {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
  // Lines of `out` / `err` without their line ends ("\r\n" on a terminal).
  std::vector<std::string> OutLines() const;
  std::vector<std::string> ErrLines() const;
};

class CliProcess {
 public:
  explicit CliProcess(const CliOptions& options);
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // Collects output until standard error holds `text`; false when the program
  // ended first.
  bool WaitForErr(const std::string& text);
  // The same for standard output.
  bool WaitForOut(const std::string& text);
  void Signal(int signal);
  // Collects output until the signal `signal` sent to the program is no longer
  // pending: a handler has taken it, so that one sent after it is not merged
  // with it however busy the machine is. False when the program ended first.
  bool WaitUntilTaken(int signal);
  // Collects the rest of the output and waits for the end.
  CliResult Finish();

 private:
  // Reads what is available (waiting up to `timeout_ms`); false once both
  // outputs are closed.
  bool Collect(int timeout_ms);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  CliResult result_;
};

// Runs it to the end.
CliResult RunCli(const CliOptions& options);

}  // namespace pikorem::testing
