#include "support/entry_stat.h"

#include <fcntl.h>

#include <cerrno>
#include <climits>

namespace pikorem {

namespace {

// A folder opened only to name entries in it.
int OpenFolderAt(int dir, const char* name) {
#ifdef O_PATH
  return ::openat(dir, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

bool FitsWhole(const std::string& host) { return host.size() < PATH_MAX; }

}  // namespace

PathAt::PathAt(const std::string& host) : dir_(AT_FDCWD), name_(host.c_str()) {
  if (FitsWhole(host)) return;
  // The folder's path in pieces below the limit, each ending at a '/'; a name
  // is never longer than a piece can be.
  const std::size_t last = host.rfind('/');
  name_ = last + 1 < host.size() ? host.c_str() + last + 1 : ".";
  std::string piece;
  std::size_t start = 0;
  while (start < last) {
    std::size_t end = last;
    if (end - start >= PATH_MAX) {
      end = host.rfind('/', start + PATH_MAX - 1);
      if (end == std::string::npos || end <= start) {
        dir_ = -1;
        error_ = ENAMETOOLONG;
        return;
      }
    }
    piece.assign(host, start, end - start);
    if (piece.empty()) piece = start == 0 ? "/" : ".";
    const int opened = OpenFolderAt(dir_, piece.c_str());
    if (opened < 0) {
      error_ = errno != 0 ? errno : EIO;
      folder_.Reset(-1);
      dir_ = -1;
      return;
    }
    folder_.Reset(opened);
    dir_ = opened;
    start = end + 1;
  }
}

bool StatEntry(const std::string& host, struct stat& st) {
  const PathAt at(host);
  if (at.error() != 0) {
    errno = at.error();
    return false;
  }
  if (!host.empty() && host.back() == '/') return ::fstatat(at.dir(), at.name(), &st, 0) == 0;
  return StatEntryAt(at.dir(), at.name(), st);
}

bool StatEntryAt(int dir, const char* name, struct stat& st) {
  // The link itself first: one lookup for everything but links, and for names
  // that are missing (the usual answer for a target not copied yet).
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    if (::fstatat(dir, name, &target, 0) == 0) st = target;
  }
  return true;
}

int StatFollowing(const std::string& host, struct stat& st) {
  const PathAt at(host);
  if (at.error() != 0) return at.error();
  if (::fstatat(at.dir(), at.name(), &st, 0) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

DIR* OpenDirectory(const std::string& host) {
  if (FitsWhole(host)) return ::opendir(host.c_str());
  const PathAt at(host);
  if (at.error() != 0) {
    errno = at.error();
    return nullptr;
  }
  const int fd = ::openat(at.dir(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return dir;
}

}  // namespace pikorem
