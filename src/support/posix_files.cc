#include "support/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <pthread.h>

#ifdef __linux__
#include <linux/openat2.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "support/status_posix.h"
#include "support/system_text.h"
#include "support/unique_fd.h"

namespace pikorem {
namespace {

timespec ModTimeSpec(const struct stat& st) {
#ifdef __APPLE__
  return st.st_mtimespec;
#else
  return st.st_mtim;
#endif
}

// The time of the last change to the file or its inode: a write that put the
// last-write time back still moves it on.
timespec ChangeTimeSpec(const struct stat& st) {
#ifdef __APPLE__
  return st.st_ctimespec;
#else
  return st.st_ctim;
#endif
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

timespec AccessTimeSpec(const struct stat& st) {
#ifdef __APPLE__
  return st.st_atimespec;
#else
  return st.st_atim;
#endif
}

// A test's look at a copy between its data and its check of the source.
std::atomic<void (*)(int)> source_copied_hook{nullptr};
// A test's look at a temporary's last moment before its rename.
std::atomic<void (*)()> before_rename_hook{nullptr};

// The failure of the last call, by errno.
Status LastError() { return FromErrno(errno != 0 ? errno : EIO); }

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

// The calling thread's room for the bytes of a copy that reads and writes.
std::vector<char>& CopyBuffer() {
  thread_local std::vector<char> buffer(1 << 18);
  return buffer;
}

// Copies what is left of `in` to `out`, adding the bytes to `copied`. On
// failure `failed_at` says which side failed (errno why).
bool CopyByReading(int in, int out, off_t& copied, CopyStage& failed_at) {
  std::vector<char>& buffer = CopyBuffer();
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      failed_at = CopyStage::kRead;
      return false;
    }
    if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
      failed_at = CopyStage::kWrite;
      return false;
    }
    copied += n;
  }
}

#if defined(SEEK_DATA) && defined(SEEK_HOLE)
// Copies bytes [`at`, `end`) of `in` to the same place in `out`, through the
// kernel while it takes the direct copy (`direct`), else read and written.
bool CopyRange(int in, int out, off_t at, off_t end, bool& direct, CopyStage& failed_at) {
  std::vector<char>& buffer = CopyBuffer();
  while (at < end) {
#ifdef __linux__
    if (direct) {
      off_t from = at;
      off_t to = at;
      const ssize_t n =
          ::copy_file_range(in, &from, out, &to, static_cast<std::size_t>(end - at), 0);
      if (n > 0) {
        at += n;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // Nothing more (cut meanwhile: the check after the copy sees it), or
      // refused: the rest read and written apart tells which side fails.
      direct = false;
      if (n == 0) return true;
      continue;
    }
#endif
    const std::size_t want =
        static_cast<std::size_t>(std::min<off_t>(end - at, static_cast<off_t>(buffer.size())));
    const ssize_t n = ::pread(in, buffer.data(), want, at);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      failed_at = CopyStage::kRead;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w =
          ::pwrite(out, buffer.data() + done, static_cast<std::size_t>(n - done), at + done);
      if (w < 0) {
        if (errno == EINTR) continue;
        failed_at = CopyStage::kWrite;
        return false;
      }
      done += w;
    }
    at += n;
  }
  return true;
}

// Copies a source with holes (fewer blocks than its size takes) a stretch of
// data at a time, into a copy given its whole size first, so that a hole of
// the source stays a hole in the copy (a disk image of 4.5 GB holding 12 KB
// takes 12 KB). False, with nothing written, where the destination cannot
// take the size without the data (fusefat): the caller then copies it whole.
bool CopyWithHoles(int in, int out, off_t size, off_t& copied, CopyStage& failed_at, bool& done) {
  done = false;
  if (::ftruncate(out, size) != 0) return false;
  done = true;
  copied = 0;
  bool direct = true;
  for (off_t at = 0; at < size;) {
    const off_t data = ::lseek(in, at, SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) break;  // a hole up to the end
      failed_at = CopyStage::kRead;
      return false;
    }
    if (data >= size) break;
    off_t hole = ::lseek(in, data, SEEK_HOLE);
    if (hole < 0) {
      failed_at = CopyStage::kRead;
      return false;
    }
    hole = std::min(hole, size);
    if (!CopyRange(in, out, data, hole, direct, failed_at)) return false;
    at = hole;
  }
  // The holes count as copied; a source cut or grown meanwhile shows in the
  // check of its size after the copy.
  copied = size;
  return true;
}
#endif

// Copies `in` from where it stands to its end into `out`; `copied` receives
// the bytes copied, which fall short of `size` when the source was cut
// meanwhile. On failure `failed_at` says which side failed (errno why).
bool CopyContents(int in, int out, off_t size, off_t& copied, CopyStage& failed_at,
                  bool has_holes) {
  copied = 0;
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
  if (has_holes) {
    bool done = false;
    const bool ok = CopyWithHoles(in, out, size, copied, failed_at, done);
    if (done) return ok;
    if (::lseek(in, 0, SEEK_SET) != 0) {
      failed_at = CopyStage::kRead;
      return false;
    }
  }
#else
  (void)has_holes;
#endif
#ifdef __linux__
  // The kernel copies without a trip through user space (and may share blocks);
  // file systems that cannot take the direct copy fall back to reading. Once
  // the size the source had when opened is copied, the copy is complete
  // without a further call to find the end (most files take one call): a
  // source that grew shows in its size afterwards.
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n > 0) {
      copied += n;
      if (copied == size) return true;
      continue;
    }
    if (n == 0) {
      if (copied == 0 && size > 0) return CopyByReading(in, out, copied, failed_at);
      return true;
    }
    if (errno == EINTR) continue;
    // A failed call moves neither offset: the rest, read and written apart,
    // either goes through or tells which side fails.
    return CopyByReading(in, out, copied, failed_at);
  }
#else
  (void)size;
  return CopyByReading(in, out, copied, failed_at);
#endif
}

// Makes the data of file `fd` durable (not its times: the data is what a
// replaced target must not lose).
bool FlushData(int fd) {
#ifdef __linux__
  return ::fdatasync(fd) == 0;
#else
  return ::fsync(fd) == 0;
#endif
}

// Whether a file takes fewer blocks than its size needs: it has holes (or
// its file system compresses it, which a copy with holes handles as well).
bool HasHoles(const struct stat& st) {
  return st.st_size > 0 && st.st_blocks >= 0 &&
         static_cast<std::uint64_t>(st.st_blocks) * 512 < static_cast<std::uint64_t>(st.st_size);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder part of a path ('/x/y/' of '/x/y/a.txt', empty for 'a.txt').
std::string_view FolderPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// Whether `name` (a last name) holds a character that FAT and exFAT refuse.
bool HasFatRefusedCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::strchr("\"*/:<>?\\|", c) != nullptr;
  });
}

// Whether a new entry `name` of folder `dir` (`name` a path for AT_FDCWD), which is there, failed
// for its name with `error`, as the FAT drivers say it: exfat-fuse calls a name it refuses missing,
// fusefat not permitted, the kernel's vfat invalid. A name the file system takes does not fail with
// ENOENT in a folder that is there; the other two have other causes too, and count only for a name
// FAT refuses.
bool NameRefused(int error, int dir, std::string_view name) {
  if (error != ENOENT && error != EINVAL && error != EPERM) return false;
  const std::string_view folder_part = FolderPart(name);
  struct stat folder {};
  const int got = dir != AT_FDCWD       ? ::fstat(dir, &folder)
                  : folder_part.empty() ? ::stat(".", &folder)
                                        : ::stat(std::string(folder_part).c_str(), &folder);
  if (got != 0 || folder.st_nlink == 0) return false;  // the folder itself went
  name.remove_prefix(folder_part.size());
  return error == ENOENT || HasFatRefusedCharacter(name);
}

// The temporaries in hand, for a process that must end at once (a second stop
// signal): a fixed table that a signal handler can read without locks or
// allocations. A slot is claimed and its name written before the file is
// made; a handler that ends the process takes every filled slot and removes
// its file, and from then on no slot is filled and no temporary made.
constexpr int kHandSlots = 256;
constexpr std::size_t kHandName = PATH_MAX;
enum HandState : int { kFree, kFilling, kHeld, kTaken };

struct HandSlot {
  std::atomic<int> state{kFree};
  int dir = AT_FDCWD;
  char name[kHandName];
};

HandSlot hand_slots[kHandSlots];
std::atomic<bool> hand_closing{false};

// Claims a slot for temporary `name` of folder `dir`: its index; -1 when no
// slot is free or the name does not fit (the file is then not removed by a
// process that must end at once); -2 when such an end has begun, and no file
// may be made any more.
int ClaimHandSlot(int dir, const std::string& name) {
  if (name.size() >= kHandName) return -1;
  for (int i = 0; i < kHandSlots; ++i) {
    int expected = kFree;
    if (!hand_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    hand_slots[i].dir = dir;
    std::memcpy(hand_slots[i].name, name.c_str(), name.size() + 1);
    hand_slots[i].state.store(kHeld);
    // Seen after the slot is filled: a handler that began before either sees
    // the slot or is seen here.
    if (hand_closing.load()) return -2;
    return i;
  }
  return hand_closing.load() ? -2 : -1;
}

// Gives slot `slot` back: false when a handler took it (its file is being
// removed and the process ends).
bool ReleaseHandSlot(int slot) {
  if (slot < 0) return true;
  int expected = kHeld;
  return hand_slots[slot].state.compare_exchange_strong(expected, kFree);
}

// What a copy or a replacement gives its temporary file from its creation until
// just before the rename: the sticky bit. A copy sets only the permission bits
// of a file, so no file that a copy has made or renamed over a target carries
// it; a file named like a temporary that carries it is one of ours that was
// never finished. (File systems without modes, such as FAT, do not keep it:
// there a leftover cannot be told from a backed-up file and stays.)
constexpr mode_t kTemporaryMark = S_ISVTX;

// A temporary file in a target's folder, held locked while it lives and removed
// again unless it was renamed over the target.
class TempBeside {
 public:
  explicit TempBeside(NameAt target) : target_(target) {}
  ~TempBeside() {
    // Removed while still held, so no cleaner takes it for a leftover first;
    // the slot goes after the file, so an end at once in between finds it.
    if (created_) ::unlinkat(target_.dir, name_.c_str(), 0);
    ReleaseHandSlot(slot_);
  }
  TempBeside(const TempBeside&) = delete;
  TempBeside& operator=(const TempBeside&) = delete;

  // Creates the file under a new name, exclusively, marked and locked.
  Status Open(mode_t mode) {
    const std::string_view folder = FolderPart(target_.name);
    for (int attempt = 0; attempt < 16; ++attempt) {
      name_.assign(folder).append(NewTemporaryName());
      slot_ = ClaimHandSlot(target_.dir, name_);
      if (slot_ == -2) return FromErrno(ECANCELED);
      const int fd = ::openat(target_.dir, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              mode | kTemporaryMark);
      if (fd < 0) {
        const int error = errno;
        ReleaseHandSlot(std::exchange(slot_, -1));
        if (error == EEXIST) continue;
        return FromErrno(error);
      }
      fd_.Reset(fd);
      created_ = true;
      struct stat made {};
      if (::fstat(fd, &made) != 0) return LastError();
      made_mode_ = made.st_mode & 07777;
      marked_ = (made_mode_ & kTemporaryMark) != 0;
      // Where the file system has no locks, the file goes unlocked: a cleaner
      // cannot lock it either, and so leaves it alone. A cleaner that locked
      // it first takes it for a leftover: another name. (One that locked and
      // removed it before this lock shows at the rename: Commit.)
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return {};
      Discard();
    }
    return FromErrno(EEXIST);
  }

  int fd() const { return fd_.get(); }

  // Gives the file permission bits `mode` (`exact`: the ones it was made
  // with, as the system gave them), renames it over the target, still locked,
  // takes the mark off and closes it. The mark comes off only once the file
  // has the target's name: a process killed before that leaves a marked
  // temporary, which the next run removes, never a complete one without the
  // mark, which no run could tell from a backed-up file (one killed in the
  // moment after the rename leaves the target with the mark, under its own
  // name). ENOENT when the name was gone: removed by a cleaner in the moment
  // between its creation and its lock (or its folder removed), and the work
  // is lost. (A file system that gave the file other bits than asked, FAT,
  // refuses a change of them: an exact file without the mark is left as
  // made.)
  Status Commit(mode_t mode, bool exact) {
    if (exact) mode = made_mode_ & ~kTemporaryMark;
    if (!exact && ::fchmod(fd_.get(), marked_ ? mode | kTemporaryMark : mode) != 0)
      return LastError().At(CopyStage::kWrite);
    // The close reports late write errors (network file systems) and must
    // come before the rename; a second handle keeps the lock meanwhile.
    const UniqueFd held(::dup(fd_.get()));
    if (held.get() < 0) return LastError().At(CopyStage::kWrite);
    if (!fd_.Close()) return LastError().At(CopyStage::kWrite);
    // A process ending at once removes the file, and it must not reach the
    // target then.
    if (!ReleaseHandSlot(std::exchange(slot_, -1))) {
      return FromErrno(ECANCELED).At(CopyStage::kWrite);
    }
    if (const auto hook = before_rename_hook.load(std::memory_order_acquire)) hook();
    if (::renameat(target_.dir, name_.c_str(), target_.dir, target_.name) != 0) {
      const int error = errno;
      slot_ = ClaimHandSlot(target_.dir, name_);
      // The temporary still there under its own name: not lost to a cleaner,
      // but the target's name refused (a FAT stick and '?'), which no further
      // attempt changes.
      struct stat named {};
      struct stat made {};
      if (::fstatat(target_.dir, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          ::fstat(held.get(), &made) == 0 && SameFile(named, made) &&
          NameRefused(error, target_.dir, target_.name)) {
        return Status::Failure(EINVAL, NameRefusedReason()).At(CopyStage::kWrite);
      }
      return FromErrno(error).At(CopyStage::kReplace);
    }
    created_ = false;
    // The copy is in place: a file system that took the mark a moment ago
    // and now refuses to take it off leaves it on the copy, where it does no
    // harm, rather than failing a copy that has been made.
    if (marked_) ::fchmod(held.get(), mode);
    return {};
  }

 private:
  void Discard() {
    fd_.Reset(-1);
    created_ = false;
    ReleaseHandSlot(std::exchange(slot_, -1));
  }

  NameAt target_;
  std::string name_;
  UniqueFd fd_;
  int slot_ = -1;
  bool created_ = false;
  bool marked_ = false;
  mode_t made_mode_ = 0;
};

// Fills a temporary file made with `create_mode` beside `target` (`fill`
// returns why it failed), gives it permission bits `mode` (when not `exact`,
// else keeps the ones it was made with) and renames it over the target. Its
// name lost to a cleaner (the rare race that Commit reports) costs one more
// attempt, not a failure.
template <typename Fill>
Status WriteThroughTemporary(NameAt target, mode_t create_mode, mode_t mode, bool exact,
                             Fill fill) {
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    TempBeside temp(target);
    if (Status opened = temp.Open(create_mode); !opened.ok()) {
      return std::move(opened).At(CopyStage::kWrite);
    }
    if (Status filled = fill(temp.fd()); !filled.ok()) return filled;
    Status committed = temp.Commit(mode, exact);
    if (committed.ok() || committed.code() != ENOENT || attempt == kAttempts) return committed;
  }
}

}  // namespace

std::time_t ModTimeOf(const struct stat& st) { return ModTimeSpec(st).tv_sec; }

namespace {

// The process id, asked once per process: a forked child asks anew.
long ProcessId() {
  static std::atomic<long> pid{0};
  static std::once_flag watching_forks;
  std::call_once(watching_forks, [] {
    ::pthread_atfork(nullptr, nullptr, [] { pid.store(0, std::memory_order_relaxed); });
  });
  long known = pid.load(std::memory_order_relaxed);
  if (known == 0) {
    known = static_cast<long>(::getpid());
    pid.store(known, std::memory_order_relaxed);
  }
  return known;
}

// The file mode creation mask, read once without setting it (umask(2) cannot
// read it alone, and setting it would race with other threads making files);
// -1 where the system does not tell it. Neither program changes its mask.
int CreationMask() {
  static const int mask = [] {
    std::string status;
    if (ReadWholeFile("/proc/self/status", status) != ReadResult::kRead) return -1;
    const std::size_t at = status.find("\nUmask:");
    if (at == std::string::npos) return -1;
    char* end = nullptr;
    const long value = std::strtol(status.c_str() + at + 7, &end, 8);
    return end != status.c_str() + at + 7 && value >= 0 && value <= 0777 ? static_cast<int>(value)
                                                                         : -1;
  }();
  return mask;
}

}  // namespace

std::string NewTemporaryName() {
  // The process id sets processes apart, a forked child included.
  return MakeTemporaryName(static_cast<unsigned long>(ProcessId()));
}

ReadResult ReadWholeFile(const std::string& host, std::string& data) {
  data.clear();
  // O_NONBLOCK: a pipe in the file's place must not stall the program.
  UniqueFd fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0)
    return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kFailed;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return ReadResult::kFailed;
  if (S_ISDIR(st.st_mode)) return ReadResult::kMissing;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return ReadResult::kFailed;
  }
  if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return ReadResult::kRead;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      data.clear();
      errno = error;
      return ReadResult::kFailed;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

namespace {

// A replacement of a host file through a temporary file beside it (TempBeside).
class HostReplacement final : public Replacement {
 public:
  explicit HostReplacement(std::string host)
      : host_(std::move(host)), temp_({AT_FDCWD, host_.c_str()}) {}

  Status Open() {
    struct stat old {};
    const bool existed = ::stat(host_.c_str(), &old) == 0;
    // The file keeps its permission bits; a new one is made with 0666 less the
    // creation mask.
    mode_ = existed ? old.st_mode & 07777 : 0666;
    exact_ = !existed;
    return temp_.Open(existed ? 0600 : mode_).At(CopyStage::kWrite);
  }

  Status Append(std::string_view data) override {
    if (!WriteAll(temp_.fd(), data.data(), data.size())) return LastError().At(CopyStage::kWrite);
    return {};
  }

  Status Sync() override {
    if (::fsync(temp_.fd()) != 0) return LastError().At(CopyStage::kWrite);
    return {};
  }

  Status Commit() override {
    Status committed = temp_.Commit(mode_, exact_);
    lost_ = committed.code() == ENOENT;
    return committed;
  }

  bool lost() const override { return lost_; }

 private:
  std::string host_;
  TempBeside temp_;
  mode_t mode_ = 0;
  bool exact_ = false;
  bool lost_ = false;
};

}  // namespace

Status NewHostReplacement(const std::string& host, std::unique_ptr<Replacement>& file) {
  auto replacement = std::make_unique<HostReplacement>(host);
  if (Status opened = replacement->Open(); !opened.ok()) return opened;
  file = std::move(replacement);
  return {};
}

Status ReplaceWholeFile(const std::string& host, std::string_view data) {
  return WriteThroughReplacement(
      data, [&](std::unique_ptr<Replacement>& file) { return NewHostReplacement(host, file); });
}

Status CopyWholeFileAt(NameAt source, NameAt target, bool replaces) {
  UniqueFd in(::openat(source.dir, source.name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) return LastError().At(CopyStage::kRead);
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return LastError().At(CopyStage::kRead);
  if (S_ISDIR(st.st_mode)) return FromErrno(EISDIR).At(CopyStage::kRead);
  if (!S_ISREG(st.st_mode)) {
    return Status::Failure(EINVAL, Say("通常のファイルではありません", "not a regular file"))
        .At(CopyStage::kRead);
  }
  // Made with the source's permission bits where the creation mask keeps
  // them all (the usual case), else private until they are set.
  const mode_t mode = st.st_mode & 0777;
  const int mask = CreationMask();
  const bool made_exact = mask >= 0 && (mode & static_cast<mode_t>(mask)) == 0;
  // A source written to while it is read gives a copy of no version of it:
  // the copy is whole only when it read the size the source had when it
  // started, and the size, last-write time and change time are still those
  // at the end.
  // Otherwise the temporary file goes, the old target stays, and the copy
  // starts once more from the source as it is then.
  constexpr int kReads = 2;
  bool again = false;
  bool changed = false;  // the source changed while this read copied it
  Status copied;
  for (int read = 1; read <= kReads; ++read) {
    changed = false;
    copied = WriteThroughTemporary(target, made_exact ? mode : 0600, mode, made_exact, [&](int fd) {
      // A further attempt starts from the source's beginning.
      if (std::exchange(again, true) && ::lseek(in.get(), 0, SEEK_SET) != 0) {
        return LastError().At(CopyStage::kRead);
      }
      off_t done = 0;
      CopyStage failed_at = CopyStage::kNone;
      if (!CopyContents(in.get(), fd, st.st_size, done, failed_at, HasHoles(st))) {
        return LastError().At(failed_at);
      }
      if (const auto hook = source_copied_hook.load(std::memory_order_acquire)) hook(in.get());
      struct stat after {};
      if (::fstat(in.get(), &after) != 0) return LastError().At(CopyStage::kRead);
      // A rewrite in place that kept the size and put the last-write time
      // back (tag editors, rsync --inplace -t) still moves the change time.
      if (done != st.st_size || after.st_size != st.st_size ||
          !SameTime(ModTimeSpec(after), ModTimeSpec(st)) ||
          !SameTime(ChangeTimeSpec(after), ChangeTimeSpec(st))) {
        st = after;
        changed = true;
        return Status::Failure(0, SourceChangedReason()).At(CopyStage::kRead);
      }
      const timespec times[2] = {AccessTimeSpec(st), ModTimeSpec(st)};
      if (::futimens(fd, times) != 0) return LastError().At(CopyStage::kWrite);
      // The rename may reach the device before the data (vfat, xfs): the old
      // target would then be lost to an empty or partial file. A new file has
      // nothing to lose, and the run's sync at the end keeps it.
      if (replaces && !FlushData(fd)) return LastError().At(CopyStage::kWrite);
      return Status();
    });
    if (!changed) break;
  }
  return copied;
}

void SetSourceCopiedHook(void (*hook)(int source)) {
  source_copied_hook.store(hook, std::memory_order_release);
}

void SetBeforeRenameHook(void (*hook)()) {
  before_rename_hook.store(hook, std::memory_order_release);
}

Status ClearStaleTemporaries(const std::string& host) {
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return LastError();
  const int dir_fd = ::dirfd(dir);
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (error == 0) error = errno;
      break;
    }
    if (!IsTemporaryName(entry->d_name)) continue;
    UniqueFd file(::openat(dir_fd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0) {
      // Gone meanwhile, or not a file: nothing to clear. Anything else (no
      // descriptors left) leaves a leftover unexamined, and says why.
      if (errno != ENOENT && errno != ELOOP && errno != EACCES && errno != ENXIO && error == 0) {
        error = errno;
      }
      continue;
    }
    struct stat held {};
    if (::fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
    // A name is no proof: only a file with the mark is an unfinished temporary.
    if ((held.st_mode & kTemporaryMark) == 0) continue;
    // Held: a copy in progress. Otherwise its writer is gone; the name must
    // still lead to the file locked here (it may have been renamed meanwhile).
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat named {};
    if (::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named) && (named.st_mode & kTemporaryMark) != 0) {
      ::unlinkat(dir_fd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
  return error == 0 ? Status() : FromErrno(error);
}

void RemoveTemporariesInHand() {
  hand_closing.store(true);
  for (HandSlot& slot : hand_slots) {
    int expected = kHeld;
    if (slot.state.compare_exchange_strong(expected, kTaken)) ::unlinkat(slot.dir, slot.name, 0);
  }
}

HeldHostFolder::HeldHostFolder(int folder, int lock_file, std::string host)
    : folder_(folder), lock_file_(lock_file), host_(std::move(host)) {}

LockAttempt LockHostFolder(const std::string& host) {
  LockAttempt attempt;
  // Opened once, following a link: the folder the run then writes below,
  // whatever the path names later.
  UniqueFd folder(::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that may be entered but not read cannot be locked itself; its
  // lock file may still be made.
  Status folder_refused;
#ifdef O_PATH
  if (folder.get() < 0 && errno == EACCES) {
    folder_refused = LastError();
    folder.Reset(::open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
#endif
  if (folder.get() < 0) {
    attempt.status = LastError();
    return attempt;
  }
  // A file system may lock no folders (a network one that locks only files
  // open for writing): the lock file alone then holds the folder.
  if (folder_refused.ok() && ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      attempt.held_elsewhere = true;
      attempt.status = LastError();
      return attempt;
    }
    folder_refused = LastError();
  }
  int fd = ::openat(folder.get(), kLockFileName, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  // A lock file that is there already can be locked without writing to it;
  // a folder that may not be written to is held by its own lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::openat(folder.get(), kLockFileName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  UniqueFd file(fd);
  Status file_refused;
  if (file.get() < 0) {
    file_refused = LastError();
  } else if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      attempt.held_elsewhere = true;
      attempt.status = LastError();
      return attempt;
    }
    file_refused = LastError();
    file.Reset(-1);
  }
  if (!folder_refused.ok() && !file_refused.ok()) {
    attempt.status = folder_refused;
    return attempt;
  }
  attempt.lock = std::make_unique<HeldHostFolder>(folder.Release(), file.Release(), host);
  return attempt;
}

namespace {

// Opens one folder `name` of `dir` without following a link; ELOOP for a link.
int OpenStep(int dir, const std::string& name) {
#ifdef O_PATH
  const int flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
  if (name == "..") {
    errno = ELOOP;  // never above the held folder
    return -1;
  }
  const int fd = ::openat(dir, name.c_str(), flags);
  if (fd >= 0 || errno != ENOTDIR) return fd;
  // O_NOFOLLOW with O_DIRECTORY calls a link "not a folder"; it is a link.
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    errno = ELOOP;
  } else {
    errno = ENOTDIR;
  }
  return -1;
}

// The names of `below`, '/' apart, empty ones and "." left out.
template <typename Each>
bool ForEachName(std::string_view below, Each each) {
  std::string name;
  while (!below.empty()) {
    const std::size_t slash = below.find('/');
    name.assign(below.substr(0, slash));
    below = slash == std::string_view::npos ? std::string_view() : below.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    if (!each(name)) return false;
  }
  return true;
}

}  // namespace

int OpenFolderBelow(int root, std::string_view below) {
#if defined(__linux__) && defined(SYS_openat2)
  // One call where the kernel has it: the whole way, no link, never out.
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  // The calling thread's room for the name, kept for its capacity: a copy
  // phase reaches a folder every few files.
  thread_local std::string path;
  path.assign(below.empty() ? std::string_view(".") : below);
  const long fd = ::syscall(SYS_openat2, root, path.c_str(), &how, sizeof how);
  if (fd >= 0) return static_cast<int>(fd);
  if (errno == EXDEV) errno = ELOOP;
  if (errno != ENOSYS && errno != EPERM && errno != E2BIG) return -1;
#endif
  // Otherwise a step at a time.
  UniqueFd dir(::dup(root));
  if (dir.get() < 0) return -1;
  const bool opened = ForEachName(below, [&](const std::string& name) {
    const int next = OpenStep(dir.get(), name);
    if (next < 0) return false;
    dir.Reset(next);
    return true;
  });
  return opened ? dir.Release() : -1;
}

Status MakeFoldersBelow(int root, std::string_view below) {
  {
    // The usual case: it is there.
    const UniqueFd there(OpenFolderBelow(root, below));
    if (there.get() >= 0) return {};
    // A file in the way is found by the walk below, and told as such.
    if (errno != ENOENT && errno != ENOTDIR) return LastError();
  }
  UniqueFd dir(::dup(root));
  if (dir.get() < 0) return LastError();
  Status made;
  ForEachName(below, [&](const std::string& name) {
    int next = OpenStep(dir.get(), name);
    if (next < 0 && errno == ENOENT) {
      // Made meanwhile by another copy (or program) counts as made.
      if (::mkdirat(dir.get(), name.c_str(), 0777) != 0 && errno != EEXIST) {
        made = NameRefused(errno, dir.get(), name) ? Status::Failure(EINVAL, NameRefusedReason())
                                                   : LastError();
        return false;
      }
      next = OpenStep(dir.get(), name);
    }
    if (next < 0) {
      // A file in the way is reported as making the folder reports it.
      made = FromErrno(errno == ENOTDIR ? EEXIST : errno);
      return false;
    }
    dir.Reset(next);
    return true;
  });
  return made;
}

Status SyncFileSystem(const std::string& host) {
  std::string path = host.empty() ? std::string(".") : host;
  for (;;) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() >= 0) {
#ifdef __linux__
      if (::syncfs(fd.get()) == 0) return {};
      if (errno != ENOSYS) return LastError();
#endif
      ::sync();
      return {};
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
  return {};
}

}  // namespace pikorem
