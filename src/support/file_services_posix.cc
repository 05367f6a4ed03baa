// The file services on POSIX systems: drive paths go through the drive map,
// attributes and times are derived from stat, copies and profile writes go
// through a temporary file renamed over the target.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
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
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem {
namespace {

constexpr char kDrivesSection[] = "Drives";

// Why a system path has no host path: a ':' after its drive, or a drive or
// network share that does not exist.
Status NoHostPath(const std::string& path) {
  if (HasColonAfterDrive(path)) return Status::Failure(EINVAL, SystemText(kNotAPathReason));
  return Status::FromErrno(ENOENT);
}

std::uint32_t AttributesOf(const struct stat& st, std::string_view name) {
  std::uint32_t attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if ((st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  if (!name.empty() && name.front() == '.' && name != "." && name != "..") attr |= kAttrHidden;
  return attr;
}

// The map until a settings file is applied.
DriveMap HostDriveMap() {
  DriveMap map = DriveMap::Defaults();
  AddHostDrives(map);
  return map;
}

std::string WorkingFolder() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

class PosixDirSearch final : public DirSearch {
 public:
  // `dir` null: the folder could not be opened, for `status`.
  PosixDirSearch(DIR* dir, LocalDosClock& clock, Status status)
      : dir_(dir), clock_(clock), status_(std::move(status)) {}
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
      if (::fstatat(fd, found->d_name, &st, 0) != 0 &&
          ::fstatat(fd, found->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        continue;  // gone since it was listed
      }
      entry.name = found->d_name;
      entry.attr = AttributesOf(st, entry.name);
      entry.time = clock_.ToDos(ModTimeOf(st));
      return true;
    }
    if (errno != 0) status_ = Status::FromErrno(errno);
    ::closedir(dir_);
    dir_ = nullptr;
    return false;
  }

  Status status() const override { return status_; }

 private:
  DIR* dir_;
  LocalDosClock& clock_;
  Status status_;
};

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
    if (host.empty()) return std::make_unique<PosixDirSearch>(nullptr, clock_, NoHostPath(dir));
    DIR* handle = ::opendir(host.c_str());
    return std::make_unique<PosixDirSearch>(
        handle, clock_, handle == nullptr ? Status::FromErrno(errno) : Status());
  }

  std::uint32_t Attributes(const std::string& path) override {
    std::string_view name;
    struct stat st {};
    if (!HostInto(path, query_host_, &name) || !stat_.Entry(query_host_, st)) return kAttrInvalid;
    return AttributesOf(st, name);
  }

  bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                      std::uint64_t& file_id) override {
    struct stat st {};
    if (!HostInto(path, query_host_, nullptr) || stat_.Following(query_host_, st) != 0) {
      return false;
    }
    volume = static_cast<std::uint64_t>(st.st_dev);
    file_id = static_cast<std::uint64_t>(st.st_ino);
    return true;
  }

  bool FileExists(const std::string& path) override {
    struct stat st {};
    return HostInto(path, query_host_, nullptr) && stat_.Entry(query_host_, st) &&
           !S_ISDIR(st.st_mode);
  }

  std::int32_t FileAge(const std::string& path) override {
    struct stat st {};
    if (!HostInto(path, query_host_, nullptr) || !stat_.Entry(query_host_, st) ||
        S_ISDIR(st.st_mode)) {
      return -1;
    }
    return clock_.ToDos(ModTimeOf(st));
  }

  Status CreateFolders(const std::string& path) override {
    std::string dir = path;
    if (!dir.empty() && LastDelimiter("\\/", dir) == dir.size() && dir.size() > 1) dir.pop_back();
    if (dir.size() < 3 || FolderExists(dir) || dir.back() == ':') return {};
    const std::size_t parent_end = LastDelimiter("\\/:", dir);
    if (parent_end == dir.size()) return {};  // a second final separator: as Windows, present
    if (parent_end > 0) {
      Status parent = CreateFolders(dir.substr(0, parent_end));
      if (!parent.ok()) return parent;
    }
    const std::string host = Host(dir);
    if (host.empty()) return NoHostPath(dir);
    if (::mkdir(host.c_str(), 0777) == 0) return {};
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return Status::FromErrno(error);
  }

  Status SetCurrentDir(const std::string& path) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    return ::chdir(host.c_str()) == 0 ? Status() : Status::FromErrno(errno);
  }

  std::string CurrentDir() override {
    const std::string host = WorkingFolder();
    return host.empty() ? std::string() : map_.FromHost(host);
  }

  Status CopyFile(const std::string& source, const std::string& target) override {
    std::string_view name;
    if (!HostInto(source, copy_from_, nullptr)) return NoHostPath(source);
    if (!HostInto(target, copy_to_, &name)) return NoHostPath(target);
    // Source and target named in their folders held open. A folder removed
    // since it was opened holds nothing: the target is missing there and the
    // copy cannot be made in it, and then the paths are taken as they stand.
    NameAt from{AT_FDCWD, copy_from_.c_str()};
    NameAt to{AT_FDCWD, copy_to_.c_str()};
    if (!stat_.NameAt(copy_from_, from.dir, from.name) ||
        !stat_.NameAt(copy_to_, to.dir, to.name)) {
      return CopyIfReplaceable(from, {AT_FDCWD, copy_to_.c_str()}, name);
    }
    Status copied = CopyIfReplaceable(from, to, name);
    if (copied.ok()) return copied;
    if (EntryStat::Removed(from.dir) || EntryStat::Removed(to.dir)) {
      return CopyIfReplaceable({AT_FDCWD, copy_from_.c_str()}, {AT_FDCWD, copy_to_.c_str()}, name);
    }
    return copied;
  }

  Status ClearStaleTemporaries(const std::string& folder) override {
    const std::string host = Host(folder);
    if (host.empty()) return NoHostPath(folder);
    return pikorem::ClearStaleTemporaries(host);
  }

  LockAttempt LockFolder(const std::string& folder) override {
    std::string host = Host(folder);
    if (host.empty()) {
      LockAttempt attempt;
      attempt.status = NoHostPath(folder);
      return attempt;
    }
    if (host.back() != '/') host += '/';
    return LockHostFile(host + kLockFileName);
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

  Status WriteTextFile(const std::string& path, std::string_view text) override {
    const std::string host = Host(path);
    if (host.empty()) return NoHostPath(path);
    return ReplaceWholeFile(host, text);
  }

  Status WriteProfileString(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& value) override {
    if (!CanStoreProfileValue(section, key, value)) {
      return Status::Failure(EINVAL, SystemText(kNotAProfileValueReason));
    }
    std::string host = Host(file);
    if (host.empty()) return NoHostPath(file);
    struct stat st {};
    if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      // Write through a link to the file it names, so the link stays.
      char* real = ::realpath(host.c_str(), nullptr);
      if (real == nullptr) return Status::FromErrno(errno);
      host = real;
      std::free(real);
    }
    if (::stat(host.c_str(), &st) == 0) {
      // As on Windows, a read-only file is not written, whoever asks.
      if (S_ISDIR(st.st_mode)) return Status::FromErrno(EISDIR);
      if ((st.st_mode & S_IWUSR) == 0) return Status::FromErrno(EACCES);
    }
    std::string text;
    if (ReadWholeFile(host, text) == ReadResult::kFailed) return Status::FromErrno(errno);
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

  std::int32_t Now() override { return clock_.ToDos(std::time(nullptr)); }

  std::string FromNativePath(const std::string& native) override {
    if (native.empty()) return {};
    if (native.front() == '/') return map_.FromHost(native);
    const std::string cwd = WorkingFolder();
    return cwd.empty() ? std::string() : map_.FromHost(cwd + "/" + native);
  }

  std::string ToNativePath(const std::string& path) override { return Host(path); }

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
    if (::fstatat(to.dir, to.name, &st, 0) == 0) {
      const std::uint32_t attr = AttributesOf(st, name);
      if ((attr & kAttrDirectory) != 0) return Status::FromErrno(EISDIR);
      if ((attr & kAttrReadOnly) != 0) return Status::FromErrno(EACCES);
    } else if (errno != ENOENT) {
      return Status::FromErrno(errno);
    }
    return CopyWholeFileAt(from, to);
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
  EntryStat stat_;
  // Buffers of the queries, kept for their capacity.
  std::string query_host_;
  std::string copy_from_;
  std::string copy_to_;
  LocalDosClock clock_;
};

}  // namespace

std::unique_ptr<FileServices> NewFileServices() { return std::make_unique<PosixFileServices>(); }

}  // namespace pikorem
