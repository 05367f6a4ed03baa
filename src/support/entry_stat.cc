#include "support/entry_stat.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace pikorem {
namespace {

// A kept handle follows its folder even when the path stops naming it (the
// folder renamed, or removed and made anew). Handles are therefore opened anew
// after this long, and a failed lookup through the handle of a folder that has
// been removed is asked again by the full path.
constexpr std::int64_t kMaxHandleAgeMs = 100;

std::int64_t NowMs() {
  timespec now{};
#ifdef CLOCK_MONOTONIC_COARSE
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
#else
  ::clock_gettime(CLOCK_MONOTONIC, &now);
#endif
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int OpenFolder(const std::string& folder) {
#ifdef O_PATH
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
  return ::open(folder.c_str(), kFlags);
}

int ErrnoOf(int result) { return result == 0 ? 0 : (errno != 0 ? errno : EIO); }

// The same query by the full path.
int QueryByPath(const std::string& host, struct stat& st, bool follow_only) {
  if (::stat(host.c_str(), &st) == 0) return 0;
  const int error = errno;
  if (follow_only) return error;
  return ::lstat(host.c_str(), &st) == 0 ? 0 : error;
}

}  // namespace

EntryStat::~EntryStat() { Forget(); }

void EntryStat::Forget() {
  for (Slot& slot : slots_) {
    if (slot.fd >= 0) ::close(slot.fd);
    slot = Slot{};
  }
}

bool EntryStat::Entry(const std::string& host, struct stat& st) {
  return Query(host, st, false) == 0;
}

int EntryStat::Following(const std::string& host, struct stat& st) { return Query(host, st, true); }

bool EntryStat::Removed(int dir) {
  // A removed folder has no links left and holds nothing any more.
  struct stat st {};
  return ::fstat(dir, &st) != 0 || st.st_nlink == 0;
}

bool EntryStat::NameAt(const std::string& host, int& dir, const char*& name) {
  if (host.empty() || host[0] != '/' || host.back() == '/') return false;
  const std::size_t slash = host.rfind('/');
  const std::string_view last = std::string_view(host).substr(slash + 1);
  if (last == "." || last == "..") return false;
  bool reused = false;
  const int fd = FolderHandle(std::string_view(host).substr(0, slash == 0 ? 1 : slash), reused);
  if (fd < 0) return false;
  dir = fd;
  name = host.c_str() + slash + 1;
  return true;
}

int EntryStat::FolderHandle(std::string_view folder, bool& reused) {
  const std::int64_t now = NowMs();
  // The folder's own slot when it has one (its handle too old, or its open
  // failed: opened again there), else the one used longest ago.
  Slot* target = &slots_[0];
  for (Slot& slot : slots_) {
    if (slot.used != 0 && slot.folder == folder) {
      if (slot.fd >= 0 && now - slot.opened <= kMaxHandleAgeMs) {
        slot.used = ++clock_;
        reused = true;
        return slot.fd;
      }
      target = &slot;
      break;
    }
    if (slot.used < target->used) target = &slot;
  }
  reused = false;
  if (target->fd >= 0) ::close(target->fd);
  target->folder.assign(folder);
  target->fd = OpenFolder(target->folder);
  target->opened = now;
  target->used = ++clock_;
  return target->fd;
}

int EntryStat::Query(const std::string& host, struct stat& st, bool follow_only) {
  // Only absolute paths: a relative one depends on the working folder.
  if (host.empty() || host[0] != '/') return QueryByPath(host, st, follow_only);
  // "name/" asks for a folder, links followed, as the full path would.
  std::size_t end = host.size();
  while (end > 1 && host[end - 1] == '/') --end;
  const bool folder_only = end < host.size();
  const std::size_t slash = host.rfind('/', end - 1);
  const std::string_view name = std::string_view(host).substr(slash + 1, end - slash - 1);
  if (name.empty() || name == "." || name == "..") return QueryByPath(host, st, follow_only);
  bool reused = false;
  const int fd = FolderHandle(std::string_view(host).substr(0, slash == 0 ? 1 : slash), reused);
  if (fd < 0) return QueryByPath(host, st, follow_only);
  thread_local std::string name_z;
  name_z.assign(name);

  int error = 0;
  if (folder_only || follow_only) {
    error = ErrnoOf(::fstatat(fd, name_z.c_str(), &st, 0));
    if (error == 0 && folder_only && !S_ISDIR(st.st_mode)) error = ENOTDIR;
  } else {
    // The link itself first: one lookup for everything but links.
    error = ErrnoOf(::fstatat(fd, name_z.c_str(), &st, AT_SYMLINK_NOFOLLOW));
    if (error == 0 && S_ISLNK(st.st_mode)) {
      struct stat target {};
      if (::fstatat(fd, name_z.c_str(), &target, 0) == 0) st = target;
    }
  }
  if (error != 0 && reused && Removed(fd)) return QueryByPath(host, st, follow_only);
  return error;
}

}  // namespace pikorem
