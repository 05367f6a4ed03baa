#include "support/posix_files.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace pikorem {
namespace {

constexpr std::string_view kTempSuffix = ".pikorem-tmp";
constexpr std::size_t kNameMax = 255;

timespec ModTimeSpec(const struct stat& st) {
#ifdef __APPLE__
  return st.st_mtimespec;
#else
  return st.st_mtim;
#endif
}

timespec AccessTimeSpec(const struct stat& st) {
#ifdef __APPLE__
  return st.st_atimespec;
#else
  return st.st_atim;
#endif
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and reports whether the close succeeded (late write errors show here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyByReading(int in, int out) {
  thread_local std::vector<char> buffer(1 << 18);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) return false;
  }
}

bool CopyContents(int in, int out, off_t size) {
#ifdef __linux__
  // The kernel copies without a trip through user space (and may share blocks);
  // file systems that cannot take the direct copy fall back to reading.
  bool first = true;
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n > 0) {
      first = false;
      continue;
    }
    if (n == 0) {
      if (first && size > 0) return CopyByReading(in, out);
      return true;
    }
    if (errno == EINTR) continue;
    if (first && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL ||
                  errno == EBADF || errno == EPERM)) {
      return CopyByReading(in, out);
    }
    return false;
  }
#else
  (void)size;
  return CopyByReading(in, out);
#endif
}

std::uint64_t HashOf(std::string_view s) {
  std::uint64_t h = 14695981039346656037ULL;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// A temporary file beside a target, removed again unless it was renamed over it.
class TempBeside {
 public:
  explicit TempBeside(const std::string& target, int dir = AT_FDCWD)
      : dir_(dir), target_(target), name_(TemporaryNameFor(target)) {}
  ~TempBeside() {
    fd_.Reset(-1);
    if (created_) ::unlinkat(dir_, name_.c_str(), 0);
  }
  TempBeside(const TempBeside&) = delete;
  TempBeside& operator=(const TempBeside&) = delete;

  // Creates the file; a leftover of an earlier crash under the same name is
  // removed once and the creation tried again.
  bool Open(mode_t mode) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int fd = ::openat(dir_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) {
        fd_.Reset(fd);
        created_ = true;
        return true;
      }
      if (errno != EEXIST || attempt > 0) return false;
      struct stat st {};
      if (::fstatat(dir_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) {
        return false;
      }
      if (::unlinkat(dir_, name_.c_str(), 0) != 0) return false;
    }
    return false;
  }

  int fd() const { return fd_.get(); }

  // Closes the file and renames it over the target.
  bool Commit() {
    if (!fd_.Close()) return false;
    if (::renameat(dir_, name_.c_str(), dir_, target_.c_str()) != 0) return false;
    created_ = false;
    return true;
  }

 private:
  int dir_;
  std::string target_;
  std::string name_;
  Fd fd_;
  bool created_ = false;
};

}  // namespace

std::time_t ModTimeOf(const struct stat& st) { return ModTimeSpec(st).tv_sec; }

std::string TemporaryNameFor(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.size() + 1 + kTempSuffix.size() > kNameMax) {
    char hash[20];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(HashOf(name)));
    name = name.substr(0, 200) + hash;
  }
  return folder + "." + name + std::string(kTempSuffix);
}

ReadResult ReadWholeFile(const std::string& host, std::string& data) {
  data.clear();
  // O_NONBLOCK: a pipe in the file's place must not stall the program.
  Fd fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0)
    return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kFailed;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return ReadResult::kFailed;
  if (S_ISDIR(st.st_mode)) return ReadResult::kMissing;
  if (!S_ISREG(st.st_mode)) return ReadResult::kFailed;
  if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return ReadResult::kRead;
    if (n < 0) {
      if (errno == EINTR) continue;
      data.clear();
      return ReadResult::kFailed;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

bool ReplaceWholeFile(const std::string& host, std::string_view data) {
  struct stat old {};
  const bool existed = ::stat(host.c_str(), &old) == 0;
  TempBeside temp(host);
  if (!temp.Open(0666)) return false;
  if (existed && ::fchmod(temp.fd(), old.st_mode & 07777) != 0) return false;
  if (!WriteAll(temp.fd(), data.data(), data.size())) return false;
  if (::fsync(temp.fd()) != 0) return false;
  return temp.Commit();
}

bool CopyWholeFile(const std::string& source, const std::string& target) {
  return CopyWholeFileAt({AT_FDCWD, source.c_str()}, {AT_FDCWD, target.c_str()});
}

bool CopyWholeFileAt(NameAt source, NameAt target) {
  Fd in(::openat(source.dir, source.name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) return false;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  TempBeside temp(target.name, target.dir);
  if (!temp.Open(0600)) return false;
  if (!CopyContents(in.get(), temp.fd(), st.st_size)) return false;
  if (::fchmod(temp.fd(), st.st_mode & 0777) != 0) return false;
  const timespec times[2] = {AccessTimeSpec(st), ModTimeSpec(st)};
  if (::futimens(temp.fd(), times) != 0) return false;
  return temp.Commit();
}

bool SyncFileSystem(const std::string& host) {
  std::string path = host.empty() ? std::string(".") : host;
  for (;;) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() >= 0) {
#ifdef __linux__
      if (::syncfs(fd.get()) == 0) return true;
      if (errno != ENOSYS) return false;
#endif
      ::sync();
      return true;
    }
    if (path == "/" || path == ".") break;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      path = ".";
    } else if (slash == 0) {
      path = "/";
    } else {
      path.resize(slash);
    }
  }
  ::sync();
  return true;
}

}  // namespace pikorem
