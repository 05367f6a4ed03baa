// Runs part of a test as the unprivileged user nobody, in a child process: as
// root, permission bits are not enforced, so a permission case needs another
// user. POSIX only.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pikorem::testing {

// Gives everyone access to every folder and file below (and at) `host_root`,
// so that nobody can work in a sandbox that root made.
inline void OpenToEveryone(const std::string& host_root) {
  namespace stdfs = std::filesystem;
  stdfs::permissions(host_root, stdfs::perms::all, stdfs::perm_options::add);
  for (const auto& entry : stdfs::recursive_directory_iterator(host_root)) {
    if (entry.is_symlink()) continue;
    stdfs::permissions(entry.path(),
                       entry.is_directory()
                           ? stdfs::perms::all
                           : stdfs::perms::owner_read | stdfs::perms::owner_write |
                                 stdfs::perms::group_read | stdfs::perms::group_write |
                                 stdfs::perms::others_read | stdfs::perms::others_write,
                       stdfs::perm_options::add);
  }
}

// Runs `body` in a child process as nobody and returns what it returned (an
// exception's text, prefixed "exception: ", if it threw). Nothing, with
// `why_not`, where this process cannot switch users.
inline std::optional<std::string> RunAsNobody(const std::function<std::string()>& body,
                                              std::string& why_not) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) {
    why_not = "needs root and the user nobody to run a case without root's rights";
    return std::nullopt;
  }
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  int channel[2];
  if (::pipe(channel) != 0) {
    why_not = "no pipe";
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    std::string result;
    int code = 0;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
      result = "exception: cannot become nobody";
      code = 1;
    } else {
      try {
        result = body();
      } catch (const std::exception& error) {
        result = std::string("exception: ") + error.what();
        code = 1;
      }
    }
    for (std::size_t done = 0; done < result.size();) {
      const ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(code);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) result = "exception: the child did not end normally";
  return result;
}

}  // namespace pikorem::testing
