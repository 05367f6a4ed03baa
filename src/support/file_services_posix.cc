// The file services on POSIX systems: drive paths go through the drive map,
// attributes and times are derived from stat, copies and profile writes go
// through a temporary file renamed over the target.
//
// Threads: the calls that file_services.h names may run at the same time. They
// share only the drive map (read, and replaced by ApplySettings alone); every
// other piece of state is the calling thread's own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include "support/dos_time.h"
#include "support/drive_discovery.h"
#include "support/drive_map.h"
#include "support/entry_stat.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/posix_files.h"
#include "support/profile_file.h"
#include "support/status_posix.h"
#include "support/system_text.h"
#include "support/text.h"
#include "support/unique_fd.h"

namespace pikorem {
namespace {

// Why a system path has no host path: a ':' after its drive, or a drive or
// network share that does not exist.
Status NoHostPath(const std::string& path) {
  if (HasColonAfterDrive(path)) return Status::Failure(EINVAL, NotAPathReason());
  return FromErrno(ENOENT);
}

// A host folder opened only to name entries in it; -1 when it cannot be.
int OpenFolder(const char* host) {
#ifdef O_PATH
  return ::open(host, O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  return ::open(host, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

std::uint32_t AttributesOf(const struct stat& st, std::string_view name) {
  std::uint32_t attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if ((st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  if (!name.empty() && name.front() == '.' && name != "." && name != "..") attr |= kAttrHidden;
  return attr;
}

// A folder below a held one, open to name its entries (ReachFolderBelow).
class HostReachedFolder final : public ReachedFolder {
 public:
  explicit HostReachedFolder(int fd) : fd_(fd) {}
  int fd() const { return fd_.get(); }

 private:
  UniqueFd fd_;
};

// The name that drive path `path` ends in from `name_at` on, where it is one
// host name as it stands; null for anything the drive map reads otherwise
// (a separator, a ':', "." or "..") or a name too long to be one.
const char* PlainName(const std::string& path, std::size_t name_at) {
  if (name_at >= path.size()) return nullptr;
  const std::string_view name = std::string_view(path).substr(name_at);
  if (name == "." || name == ".." || name.size() > NAME_MAX ||
      name.find_first_of("\\/:") != std::string_view::npos) {
    return nullptr;
  }
  return path.c_str() + name_at;
}

// The map until a settings file is applied.
DriveMap HostDriveMap() {
  DriveMap map = DriveMap::Defaults();
  AddHostDrives(map);
  return map;
}

// Remembers the local offset of the days it has converted; one for the process,
// shared by every thread.
const LocalDosClock& SharedClock() {
  static const LocalDosClock clock;
  return clock;
}

std::string WorkingFolder() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

// The entries of one folder with the types its directory read gives, looked
// up by name. The names are asked in the order of an earlier read of the same
// folder, which a second read nearly always repeats: each is first compared
// with the entry after the last one found.
constexpr int kGone = -1;

class FolderTypes {
 public:
  void Read(DIR* folder) {
    names_.clear();
    entries_.clear();
    sorted_.clear();
    cursor_ = 0;
    while (const dirent* found = ::readdir(folder)) {
      const std::string_view name = found->d_name;
      if (name == "." || name == "..") continue;
      entries_.push_back({static_cast<std::uint32_t>(names_.size()),
                          static_cast<std::uint32_t>(name.size()), found->d_type});
      names_.append(name);
    }
  }

  // The dirent type of `name` (DT_DIR, DT_LNK, DT_UNKNOWN ...); kGone when the
  // folder holds no such entry.
  int TypeOf(std::string_view name) {
    if (cursor_ < entries_.size() && NameAt(cursor_) == name) return entries_[cursor_++].type;
    if (sorted_.size() != entries_.size()) {
      sorted_.resize(entries_.size());
      for (std::size_t i = 0; i < sorted_.size(); ++i) sorted_[i] = static_cast<std::uint32_t>(i);
      std::sort(sorted_.begin(), sorted_.end(),
                [this](std::uint32_t a, std::uint32_t b) { return NameAt(a) < NameAt(b); });
    }
    const auto at = std::lower_bound(
        sorted_.begin(), sorted_.end(), name,
        [this](std::uint32_t index, std::string_view key) { return NameAt(index) < key; });
    if (at == sorted_.end() || NameAt(*at) != name) return kGone;
    cursor_ = *at + 1;
    return entries_[*at].type;
  }

 private:
  struct Entry {
    std::uint32_t offset;
    std::uint32_t length;
    unsigned char type;
  };
  std::string_view NameAt(std::size_t index) const {
    return std::string_view(names_).substr(entries_[index].offset, entries_[index].length);
  }

  std::string names_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> sorted_;  // entry indices by name, made on the first miss
  std::size_t cursor_ = 0;
};

class PosixDirSearch final : public DirSearch {
 public:
  // `dir` null: the folder could not be opened, for `status`.
  PosixDirSearch(DIR* dir, Status status) : dir_(dir), status_(std::move(status)) {}
  ~PosixDirSearch() override {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  PosixDirSearch(const PosixDirSearch&) = delete;
  PosixDirSearch& operator=(const PosixDirSearch&) = delete;

  bool Next(DirEntry& entry) override {
    if (dir_ == nullptr) return false;
    const int fd = ::dirfd(dir_);
    for (;;) {
      errno = 0;
      const dirent* found = ::readdir(dir_);
      if (found == nullptr) break;
      struct stat st {};
      entry.name = found->d_name;
      if (::fstatat(fd, found->d_name, &st, 0) != 0 &&
          ::fstatat(fd, found->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;  // gone since it was listed
        entry.unreadable = FromErrno(errno);
        entry.attr = 0;
        entry.time = 0;
        entry.has_identity = false;
        return true;
      }
      if (!entry.unreadable.ok()) entry.unreadable = Status();
      entry.attr = AttributesOf(st, entry.name);
      entry.time = SharedClock().ToDos(ModTimeOf(st));
      entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
      // As FolderIdentity: the folder a link leads to.
      entry.has_identity = S_ISDIR(st.st_mode);
      entry.volume = static_cast<std::uint64_t>(st.st_dev);
      entry.file_id = static_cast<std::uint64_t>(st.st_ino);
      return true;
    }
    if (errno != 0) status_ = FromErrno(errno);
    ::closedir(dir_);
    dir_ = nullptr;
    return false;
  }

  Status status() const override { return status_; }

 private:
  DIR* dir_;
  Status status_;
};

// FileServices::AppendRecord on a host path. The lock is flock's, which every
// writer of the file takes (and the system lets go of with a killed holder).
Status AppendLockedRecord(const std::string& host, std::string_view record) {
  const auto failed = [] { return FromErrno(errno != 0 ? errno : EIO); };
  UniqueFd fd(::open(host.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (fd.get() < 0) return failed();
  while (::flock(fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return failed();
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return failed();
  // Back to the end of the last whole line.
  off_t whole = st.st_size;
  char block[512];
  while (whole > 0) {
    const off_t from = whole > static_cast<off_t>(sizeof block) ? whole - sizeof block : 0;
    const ssize_t got = ::pread(fd.get(), block, static_cast<std::size_t>(whole - from), from);
    if (got != whole - from) return got < 0 ? failed() : FromErrno(EIO);
    const std::string_view read(block, static_cast<std::size_t>(got));
    const std::size_t end = read.rfind('\n');
    if (end != std::string_view::npos) {
      whole = from + static_cast<off_t>(end) + 1;
      break;
    }
    whole = from;
  }
  if (whole != st.st_size && ::ftruncate(fd.get(), whole) != 0) return failed();
  std::size_t written = 0;
  while (written < record.size()) {
    const ssize_t n = ::write(fd.get(), record.data() + written, record.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const Status why = n < 0 ? failed() : FromErrno(ENOSPC);
      (void)::ftruncate(fd.get(), whole);
      return why;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fdatasync(fd.get()) != 0) {
    const Status why = failed();
    (void)::ftruncate(fd.get(), whole);
    return why;
  }
  return fd.Close() ? Status() : failed();
}

class PosixFileServices final : public FileServices {
 public:
  void ApplySettings(const std::string& settings_file) override {
    // The file is found through the map in force; its section then replaces it.
    DriveMap map = DriveMap::Defaults();
    std::string text;
    const std::string host = Host(settings_file);
    if (!host.empty() && ReadWholeFile(host, text) == ReadResult::kRead) {
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto folder = ReadProfileValue(text, kDrivesSection, std::string(1, letter));
        if (folder && !folder->empty()) map.Set(letter, *folder);
      }
    }
    AddHostDrives(map);  // after the section, which may say otherwise
    map_ = map;
  }

  std::unique_ptr<DirSearch> Search(const std::string& dir) override {
    const std::string host = Host(dir);
    if (host.empty()) return std::make_unique<PosixDirSearch>(nullptr, NoHostPath(dir));
    DIR* handle = OpenDirectory(host);
    return std::make_unique<PosixDirSearch>(handle,
                                            handle == nullptr ? FromErrno(errno) : Status());
  }

  std::uint32_t Attributes(const std::string& path) override {
    std::string& host = QueryBuffer();
    std::string_view name;
    struct stat st {};
    if (!HostInto(path, host, &name) || !StatEntry(host, st)) return kAttrInvalid;
    return AttributesOf(st, name);
  }

  void FolderBits(const std::string& dir, std::span<const std::string_view> names,
                  std::span<std::uint8_t> bits) override {
    // One read of the folder tells every entry's type; only links and entries
    // of a type the file system does not tell are looked up by name, and so is
    // a name that a path would read otherwise ('\\', '/', "." or "..").
    std::string& host = QueryBuffer();
    DIR* folder = HostInto(dir, host, nullptr) ? OpenDirectory(host) : nullptr;
    if (folder == nullptr) {
      FileServices::FolderBits(dir, names, bits);
      return;
    }
    thread_local FolderTypes types;
    types.Read(folder);
    ::closedir(folder);
    std::string path;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string_view name = names[i];
      const bool plain = name != "." && name != ".." && name.find_first_of("\\/") == name.npos;
      const int type = plain ? types.TypeOf(name) : DT_UNKNOWN;
      if (type == DT_LNK || type == DT_UNKNOWN) {
        path.assign(dir).append(1, '\\').append(name);
        bits[i] = (Attributes(path) & kAttrDirectory) != 0;
      } else {
        // A name gone since the scan cannot be queried: it counts as a folder.
        bits[i] = type == DT_DIR || type == kGone;
      }
    }
  }

  bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                      std::uint64_t& file_id) override {
    std::string& host = QueryBuffer();
    struct stat st {};
    if (!HostInto(path, host, nullptr) || StatFollowing(host, st) != 0) return false;
    volume = static_cast<std::uint64_t>(st.st_dev);
    file_id = static_cast<std::uint64_t>(st.st_ino);
    return true;
  }

  bool FileExists(const std::string& path) override {
    std::string& host = QueryBuffer();
    struct stat st {};
    return HostInto(path, host, nullptr) && StatEntry(host, st) && !S_ISDIR(st.st_mode);
  }

  std::int32_t FileAge(const std::string& path) override {
    std::string& host = QueryBuffer();
    struct stat st {};
    if (!HostInto(path, host, nullptr) || !StatEntry(host, st) || S_ISDIR(st.st_mode)) return -1;
    return SharedClock().ToDos(ModTimeOf(st));
  }

  std::int64_t FileSize(const std::string& path) override {
    std::string& host = QueryBuffer();
    struct stat st {};
    if (!HostInto(path, host, nullptr) || !StatEntry(host, st) || S_ISDIR(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
  }

  Status FreeSpace(const std::string& path, std::uint64_t& available) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    struct statvfs st {};
    if (::statvfs(host.c_str(), &st) != 0) return FromErrno(errno);
    // Some FUSE drivers (fusefat) tell no size at all: nothing is known then,
    // which is not "no room".
    if (st.f_blocks == 0) {
      return Status::Failure(0, Say("このファイルシステムは空き領域を知らせません",
                                    "the file system does not tell its free space"));
    }
    available = static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
    return {};
  }

  Status MakeFolder(const std::string& dir) override {
    const std::string host = Host(dir);
    if (host.empty()) return NoHostPath(dir);
    if (::mkdir(host.c_str(), 0777) == 0) return {};
    // Made meanwhile by another copy (or program) counts as made.
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return FromErrno(error);
  }

  Status SetCurrentDir(const std::string& path) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    return ::chdir(host.c_str()) == 0 ? Status() : FromErrno(errno);
  }

  std::string CurrentDir() override {
    const std::string host = WorkingFolder();
    return host.empty() ? std::string() : map_.FromHost(host);
  }

  Status CopyFile(const std::string& source, const std::string& target) override {
    thread_local std::string from;
    thread_local std::string to;
    std::string_view name;
    if (!HostInto(source, from, nullptr)) return NoHostPath(source).At(CopyStage::kRead);
    if (!HostInto(target, to, &name)) return NoHostPath(target).At(CopyStage::kWrite);
    // A source deeper than the longest path the system takes is read from its
    // folder, as its search found it.
    const PathAt from_at(from);
    if (from_at.error() != 0) return FromErrno(from_at.error()).At(CopyStage::kRead);
    // The target's folder is opened once: the target's check, the temporary
    // file and the rename then name entries of that folder, instead of each
    // walking the whole path again. Where it cannot be opened, the whole
    // paths give the copy's own reason.
    const std::size_t slash = to.rfind('/');
    if (slash != std::string::npos && slash + 1 < to.size()) {
      // The folder's path is the target's up to its last '/' (kept for "/").
      const std::size_t end = slash == 0 ? 1 : slash;
      const char kept = to[end];
      to[end] = '\0';
      const UniqueFd folder(OpenFolder(to.c_str()));
      to[end] = kept;
      if (folder.get() >= 0) {
        return CopyIfReplaceable({from_at.dir(), from_at.name()},
                                 {folder.get(), to.c_str() + slash + 1}, name);
      }
    }
    return CopyIfReplaceable({from_at.dir(), from_at.name()}, {AT_FDCWD, to.c_str()}, name);
  }

  Status ClearStaleTemporaries(const std::string& folder) override {
    const std::string host = Host(folder);
    if (host.empty()) return NoHostPath(folder);
    return pikorem::ClearStaleTemporaries(host);
  }

  LockAttempt LockFolder(const std::string& folder) override {
    const std::string host = Host(folder);
    if (host.empty()) {
      LockAttempt attempt;
      attempt.status = NoHostPath(folder);
      return attempt;
    }
    return LockHostFolder(host);
  }

  Status CreateFoldersBelow(const HeldLock& held, const std::string& path) override {
    const auto* root = dynamic_cast<const HeldHostFolder*>(&held);
    thread_local std::string host;
    if (!HostInto(path, host, nullptr)) return NoHostPath(path);
    const std::string_view below = Below(root, host);
    if (below.data() == nullptr) return root == nullptr ? CreateFolders(path) : OutsideFailure();
    return BelowFailure(MakeFoldersBelow(root->folder(), below));
  }

  Status ReachFolderBelow(const HeldLock& held, const std::string& folder,
                          std::unique_ptr<ReachedFolder>& reached) override {
    reached.reset();
    const auto* root = dynamic_cast<const HeldHostFolder*>(&held);
    thread_local std::string host;
    if (!HostInto(folder, host, nullptr)) return NoHostPath(folder);
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    std::string_view below = Below(root, host);
    if (below.data() == nullptr) {
      if (root == nullptr || !IsHeldFolder(root, host)) {
        return FileServices::ReachFolderBelow(held, folder, reached);
      }
      below = {};  // the held folder itself
    }
    const int opened = pikorem::OpenFolderBelow(root->folder(), below);
    if (opened >= 0) {
      reached = std::make_unique<HostReachedFolder>(opened);
      return {};
    }
    return errno == ENOENT || errno == ENOTDIR ? Status() : BelowFailure(LastErrno());
  }

  bool FileExistsIn(const ReachedFolder& folder, const std::string& path,
                    std::size_t name_at) override {
    struct stat st {};
    const char* name = PlainName(path, name_at);
    const auto* at = dynamic_cast<const HostReachedFolder*>(&folder);
    if (at == nullptr || name == nullptr) return FileExists(path);
    return StatEntryAt(at->fd(), name, st) && !S_ISDIR(st.st_mode);
  }

  std::int32_t FileAgeIn(const ReachedFolder& folder, const std::string& path,
                         std::size_t name_at) override {
    struct stat st {};
    const char* name = PlainName(path, name_at);
    const auto* at = dynamic_cast<const HostReachedFolder*>(&folder);
    if (at == nullptr || name == nullptr) return FileAge(path);
    if (!StatEntryAt(at->fd(), name, st) || S_ISDIR(st.st_mode)) return -1;
    return SharedClock().ToDos(ModTimeOf(st));
  }

  Status CopyFileBelow(const HeldLock& held, const std::string& source,
                       const std::string& target) override {
    const auto* root = dynamic_cast<const HeldHostFolder*>(&held);
    thread_local std::string from;
    thread_local std::string to;
    std::string_view name;
    if (!HostInto(source, from, nullptr)) return NoHostPath(source).At(CopyStage::kRead);
    if (!HostInto(target, to, &name)) return NoHostPath(target).At(CopyStage::kWrite);
    const std::string_view below = Below(root, to);
    if (below.data() == nullptr && root != nullptr) return OutsideFailure().At(CopyStage::kWrite);
    if (below.data() == nullptr || below.back() == '/') return CopyFile(source, target);
    // A source deeper than the longest path the system takes is read from its
    // folder, as its search found it.
    const PathAt from_at(from);
    if (from_at.error() != 0) return FromErrno(from_at.error()).At(CopyStage::kRead);
    const std::size_t slash = below.rfind('/');
    if (slash == std::string_view::npos) {
      return CopyIfReplaceable({from_at.dir(), from_at.name()}, {root->folder(), below.data()},
                               name);
    }
    // The target's folder, reached from the held folder without a link.
    const UniqueFd folder(OpenFolderBelow(root->folder(), below.substr(0, slash)));
    if (folder.get() < 0) return BelowFailure(LastErrno()).At(CopyStage::kWrite);
    return CopyIfReplaceable({from_at.dir(), from_at.name()},
                             {folder.get(), below.data() + slash + 1}, name);
  }

  Status Sync(const std::string& path) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    return SyncFileSystem(host);
  }

  std::string ReadProfileString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& fallback) override {
    const std::string host = Host(file);
    std::string text;
    if (host.empty() || ReadWholeFile(host, text) != ReadResult::kRead) return fallback;
    return ReadProfileValue(text, section, key).value_or(fallback);
  }

  Status NewReplacement(const std::string& path, std::unique_ptr<Replacement>& file) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    return NewHostReplacement(host, file);
  }

  Status WriteProfileString(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& value) override {
    if (!CanStoreProfileValue(section, key, value)) {
      return Status::Failure(EINVAL, NotAProfileValueReason());
    }
    std::string host = Host(file);
    if (host.empty()) return NoHostPath(file);
    struct stat st {};
    if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      // Write through a link to the file it names, so the link stays.
      char* real = ::realpath(host.c_str(), nullptr);
      if (real == nullptr) return FromErrno(errno);
      host = real;
      std::free(real);
    }
    if (::stat(host.c_str(), &st) == 0) {
      // As on Windows, a read-only file is not written, whoever asks.
      if (S_ISDIR(st.st_mode)) return FromErrno(EISDIR);
      if ((st.st_mode & S_IWUSR) == 0) return FromErrno(EACCES);
    }
    std::string text;
    if (ReadWholeFile(host, text) == ReadResult::kFailed) return FromErrno(errno);
    const std::string updated = WriteProfileValue(text, section, key, value);
    if (updated == text) return {};
    return ReplaceWholeFile(host, updated);
  }

  std::vector<std::string> Drives() override {
    std::vector<std::string> drives;
    for (char letter : map_.Letters()) drives.push_back(std::string(1, letter) + ":");
    return drives;
  }

  std::string ExecutablePath() override {
#ifdef __APPLE__
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1);
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    return FromNativePath(buffer.data());
#else
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
      const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (n < 0) return {};
      if (static_cast<std::size_t>(n) < buffer.size()) {
        return FromNativePath(std::string(buffer.data(), static_cast<std::size_t>(n)));
      }
      buffer.resize(buffer.size() * 2);
    }
#endif
  }

  std::int32_t Now() override { return SharedClock().ToDos(std::time(nullptr)); }

  std::string FromNativePath(const std::string& native) override {
    if (native.empty()) return {};
    if (native.front() == '/') return map_.FromHost(native);
    const std::string cwd = WorkingFolder();
    return cwd.empty() ? std::string() : map_.FromHost(cwd + "/" + native);
  }

  std::string ToNativePath(const std::string& path) override { return Host(path); }

  // The run history's files: records appended under flock, whole reads, removal.
  Status AppendRecord(const std::string& path, std::string_view record) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    return AppendLockedRecord(host, record);
  }

  Status ReadTextFile(const std::string& path, std::string& data) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    data.clear();
    switch (ReadWholeFile(host, data)) {
      case ReadResult::kRead:
        return Status();
      case ReadResult::kMissing:
        return FromErrno(ENOENT);
      case ReadResult::kFailed:
        break;
    }
    return LastErrno();
  }

  Status RemoveFile(const std::string& path) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    return ::unlink(host.c_str()) == 0 ? Status() : LastErrno();
  }

 private:
  // The host path of a system path; a path that starts with a single '\' is
  // taken on the drive of the working directory.
  std::string Host(const std::string& path, std::string* last_name = nullptr) {
    if (path.size() >= 1 && path[0] == '\\' && (path.size() == 1 || path[1] != '\\')) {
      const std::string cwd = CurrentDir();
      if (cwd.size() < 2) return {};
      return map_.ToHost(cwd.substr(0, 2) + path, last_name);
    }
    return map_.ToHost(path, last_name);
  }

  // Copies unless the target is there and may not be replaced: a folder or
  // read-only. A dot name reports hidden but is replaced: the refusal is for an
  // attribute a user sets on purpose, which POSIX does not have. The copy itself
  // checks that the source is a regular file, on the file it has opened.
  static Status CopyIfReplaceable(NameAt from, NameAt to, std::string_view name) {
    struct stat st {};
    const bool replaces = ::fstatat(to.dir, to.name, &st, 0) == 0;
    if (replaces) {
      const std::uint32_t attr = AttributesOf(st, name);
      if ((attr & kAttrDirectory) != 0) return FromErrno(EISDIR).At(CopyStage::kReplace);
      if ((attr & kAttrReadOnly) != 0) return FromErrno(EACCES).At(CopyStage::kReplace);
    } else if (errno != ENOENT) {
      return FromErrno(errno).At(CopyStage::kWrite);
    }
    return CopyWholeFileAt(from, to, replaces);
  }

  // The part of host path `host` below the held folder `root` ('a/b' of
  // '<root>/a/b'); a null view when `root` is none of ours or `host` does not
  // lie below it.
  static std::string_view Below(const HeldHostFolder* root, const std::string& host) {
    if (root == nullptr) return {};
    const std::string& top = root->host();
    const std::size_t size = !top.empty() && top.back() == '/' ? top.size() - 1 : top.size();
    if (host.size() <= size + 1 || host.compare(0, size, top, 0, size) != 0 || host[size] != '/') {
      return {};
    }
    return std::string_view(host).substr(size + 1);
  }

  // Whether host path `host` (no final '/') is the held folder `root` itself.
  static bool IsHeldFolder(const HeldHostFolder* root, const std::string& host) {
    std::string_view top = root->host();
    while (top.size() > 1 && top.back() == '/') top.remove_suffix(1);
    return host == top;
  }

  // A failure below a held folder, a link in the way told as such.
  static Status BelowFailure(Status failure) {
    if (failure.code() != ELOOP) return failure;
    return Status::Failure(ELOOP, LinkInDestinationReason());
  }
  static Status LastErrno() { return FromErrno(errno != 0 ? errno : EIO); }
  // A path meant below a held folder that names something outside it
  // ('E:\Backup\..\x'): nothing is written there, out of the lock's reach.
  static Status OutsideFailure() { return Status::Failure(EXDEV, OutsideDestinationReason()); }

  // The calling thread's buffer for the host path of a query, kept for its
  // capacity.
  static std::string& QueryBuffer() {
    thread_local std::string host;
    return host;
  }

  // Host() into `host`, reusing its buffer; false when the path has no host
  // path. `last_name` views into `host`.
  bool HostInto(const std::string& path, std::string& host, std::string_view* last_name) {
    if (path.size() >= 1 && path[0] == '\\' && (path.size() == 1 || path[1] != '\\')) {
      std::string name;
      host = Host(path, last_name != nullptr ? &name : nullptr);
      if (last_name != nullptr) {
        // The name is the end of the host path, but for a final '/'.
        std::size_t end = host.size();
        if (end > 0 && host[end - 1] == '/' && !name.empty()) --end;
        *last_name = std::string_view(host).substr(end - name.size(), name.size());
      }
      return !host.empty();
    }
    map_.ToHost(path, host, last_name);
    return !host.empty();
  }

  DriveMap map_ = HostDriveMap();
};

}  // namespace

// A path may be a host path, whose names '/' ends too.
const std::string_view FileServices::kNameSeparators = "\\/";

std::unique_ptr<FileServices> NewFileServices() { return std::make_unique<PosixFileServices>(); }

}  // namespace pikorem
