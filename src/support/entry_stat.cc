#include "support/entry_stat.h"

#include <cerrno>

namespace pikorem {

bool StatEntry(const std::string& host, struct stat& st) {
  if (!host.empty() && host.back() == '/') return ::stat(host.c_str(), &st) == 0;
  // The link itself first: one lookup for everything but links, and for names
  // that are missing (the usual answer for a target not copied yet).
  if (::lstat(host.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    if (::stat(host.c_str(), &target) == 0) st = target;
  }
  return true;
}

int StatFollowing(const std::string& host, struct stat& st) {
  if (::stat(host.c_str(), &st) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace pikorem
