/*
 * Starts the console runner as a child process and gathers its two output streams while it runs.
 * The constructor forks and keeps the read ends; Collect, the one place that reads them, fills the
 * result for the waiting methods and for Finish. Finish drains both streams, reaps the child and
 * sets the exit code. A process dropped before that is killed and reaped by the destructor.
 */
#include "cli/cli_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "common/unprivileged.h"

namespace pikorem::testing {

namespace {

// A '\r' before the line end is dropped, since a terminal turns "\n" into "\r\n". Text after the
// last line end counts as a line: "a\r\nb" gives "a" and "b", and empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Reads once from `fd` into `sink`; false at its end (EOF, or EIO once the
// terminal's other side is closed).
bool ReadSome(int fd, std::string& sink) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    sink.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && errno == EINTR;
}

}  // namespace

std::vector<std::string> CliResult::OutLines() const { return SplitLines(out); }
std::vector<std::string> CliResult::ErrLines() const { return SplitLines(err); }

CliProcess::CliProcess(const CliOptions& options) {
  int out_pipe[2];
  if (pipe(out_pipe) != 0) throw std::runtime_error("pipe");
  int err_read = -1;
  int err_write = -1;
  // With a pseudo-terminal the program finds a terminal on standard error; standard output is
  // never one here.
  if (options.stderr_on_terminal) {
    if (openpty(&err_read, &err_write, nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty");
    }
  } else {
    int err_pipe[2];
    if (pipe(err_pipe) != 0) throw std::runtime_error("pipe");
    err_read = err_pipe[0];
    err_write = err_pipe[1];
  }
  const passwd* nobody = getpwnam("nobody");
  std::string program = options.program;
  if (program.empty()) {
    program = PIKOREM_CLI_PATH;
    // Run as nobody, or by a test that became nobody: the build tree may lie
    // where nobody cannot reach it.
    if (options.unprivileged || (nobody != nullptr && geteuid() == nobody->pw_uid)) {
      std::string why_not;
      program = ProgramForNobody(PIKOREM_CLI_PATH, why_not);
      if (program.empty()) throw std::runtime_error(why_not);
    }
  }
  std::vector<std::string> argv_text;
  argv_text.push_back(program);
  argv_text.insert(argv_text.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_text, which must not change from here until execv.
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  if (options.unprivileged && nobody == nullptr) throw std::runtime_error("no user nobody");
  const uid_t nobody_uid = nobody != nullptr ? nobody->pw_uid : 0;
  const gid_t nobody_gid = nobody != nullptr ? nobody->pw_gid : 0;

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // The codes 124 to 127 tell which step failed before the program ran: 125 this file, 126 the
    // working folder, 124 the change of user, 127 execv.
    if (options.out_file.empty()) {
      dup2(out_pipe[1], STDOUT_FILENO);
    } else {
      const int out = open(options.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0) _exit(125);
      dup2(out, STDOUT_FILENO);
      close(out);
    }
    dup2(err_write, STDERR_FILENO);
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(err_read);
    close(err_write);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (!options.home.empty()) {
      setenv("HOME", options.home.c_str(), 1);
      unsetenv("XDG_CONFIG_HOME");  // the configuration folder of that home
    }
    // The user is changed last, since after setuid the process may no longer change its groups.
    // The output file and working folder were opened with the original rights.
    if (options.unprivileged &&
        (setgroups(0, nullptr) != 0 || setgid(nobody_gid) != 0 || setuid(nobody_uid) != 0)) {
      _exit(124);
    }
    // Messages follow the locale: Japanese unless a test says otherwise,
    // whoever runs the tests.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ja_JP.UTF-8", 1);
    // Set last, so a test's own variables win over the language and home chosen above.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent held a write end, the streams would never report their end and Finish would
  // wait for ever.
  close(out_pipe[1]);
  close(err_write);
  out_fd_ = out_pipe[0];
  err_fd_ = err_read;
}

CliProcess::~CliProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
}

// Watches both streams at once, so the child cannot block on one full pipe while the other is
// awaited. A timeout also returns true; false means both streams have ended or poll failed.
bool CliProcess::Collect(int timeout_ms) {
  pollfd fds[2];
  nfds_t count = 0;
  if (out_fd_ >= 0) fds[count++] = {out_fd_, POLLIN, 0};
  if (err_fd_ >= 0) fds[count++] = {err_fd_, POLLIN, 0};
  if (count == 0) return false;
  if (poll(fds, count, timeout_ms) < 0) return errno == EINTR;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    int& fd = fds[i].fd == out_fd_ ? out_fd_ : err_fd_;
    std::string& sink = fds[i].fd == out_fd_ ? result_.out : result_.err;
    if (!ReadSome(fd, sink)) {
      close(fd);
      fd = -1;
    }
  }
  return out_fd_ >= 0 || err_fd_ >= 0;
}

bool CliProcess::WaitForErr(const std::string& text) {
  while (result_.err.find(text) == std::string::npos) {
    if (!Collect(1000)) return false;
  }
  return true;
}

bool CliProcess::WaitForOut(const std::string& text) {
  while (result_.out.find(text) == std::string::npos) {
    if (!Collect(1000)) return false;
  }
  return true;
}

void CliProcess::Signal(int signal) { kill(pid_, signal); }

// Signal n is bit n - 1 of the hexadecimal mask: 15 is 0x4000. A zombie, or a process with no
// status file, gives false.
bool CliProcess::WaitUntilTaken(int signal) {
  const std::string status_file = "/proc/" + std::to_string(pid_) + "/status";
  const unsigned long long bit = 1ULL << (signal - 1);
  for (;;) {
    std::ifstream status(status_file);
    std::string line;
    bool pending = false, alive = false;
    while (std::getline(status, line)) {
      // Sent to the process: pending in the shared set until a thread takes it.
      if (line.starts_with("ShdPnd:"))
        pending = (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
      if (line.starts_with("State:")) alive = line.find('Z') == std::string::npos;
    }
    if (!alive) return false;
    if (!pending) return true;
    // Serves as the pause between looks and keeps the pipes from filling up.
    Collect(1);
  }
}

CliResult CliProcess::Finish() {
  // Drained before waitpid: a child stuck writing to a full pipe would never exit.
  while (Collect(1000)) {
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // Keeps the destructor from signalling a process id that the system may have given away again.
  pid_ = -1;
  result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result_;
}

CliResult RunCli(const CliOptions& options) {
  CliProcess process(options);
  return process.Finish();
}

}  // namespace pikorem::testing
