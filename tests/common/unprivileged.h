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

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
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

// Why nobody cannot reach host path `host` (a folder on its way that others
// may not enter: a clone below a home folder of mode 0700, a mktemp -d
// folder); nothing when it can. As root, only the bits for others count:
// nobody owns nothing and is in none of root's groups.
inline std::optional<std::string> WhyNobodyCannotReach(const std::string& host) {
  namespace stdfs = std::filesystem;
  for (stdfs::path folder = stdfs::path(host).parent_path(); !folder.empty();
       folder = folder.parent_path()) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) {
      return "the user nobody may not enter " + folder.string() + ", on the way to " + host;
    }
    if (folder == folder.root_path()) break;
  }
  return std::nullopt;
}

// Where nobody can run program `program`: the program itself when nobody can
// reach it, else a copy in a fresh folder of the temporary folder that every
// user may enter, made the first time it is asked for (as root; a child that
// then became nobody gets the same copy) and removed when the process ends.
// Empty, with `why_not`, where there is no such place.
inline std::string ProgramForNobody(const std::string& program, std::string& why_not) {
  struct Copies {
    std::map<std::string, std::string> folders;  // program -> the folder of its copy
    ~Copies() {
      std::error_code ignored;
      for (const auto& [program, folder] : folders) std::filesystem::remove_all(folder, ignored);
    }
  };
  static Copies copies;
  if (const auto found = copies.folders.find(program); found != copies.folders.end()) {
    return found->second + "/" + std::filesystem::path(program).filename().string();
  }
  if (!WhyNobodyCannotReach(program)) return program;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder =
      std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/pikorem-program-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    why_not = "cannot make a folder for a copy of " + program + ": " + std::strerror(errno);
    return {};
  }
  const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
  std::error_code error;
  std::filesystem::copy_file(program, copy, error);
  if (error || ::chmod(folder.c_str(), 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0) {
    why_not = "cannot copy " + program + " where the user nobody may run it";
  } else if (const auto unreachable = WhyNobodyCannotReach(copy)) {
    why_not = *unreachable;
  } else {
    copies.folders.emplace(program, folder);
    return copy;
  }
  std::filesystem::remove_all(folder, error);
  return {};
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
