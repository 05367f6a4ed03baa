// File services on Win32: the system's paths are the platform's own, so every
// service is a thin layer over the system's wide ("W") functions. Paths come in
// UTF-8 and go to the system in UTF-16 and in their long form
// (wide_text_windows.h): every name travels unchanged and no path is too long
// for the short form.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_services.h"
#include "support/path_names.h"
#include "support/profile_encoding_windows.h"
#include "support/profile_file.h"
#include "support/status_windows.h"
#include "support/system_text.h"
#include "support/temp_names.h"
#include "support/text.h"
#include "support/wide_text_windows.h"

// The interface's members CopyFile and WriteProfileString, not <windows.h>'s macros.
#undef CopyFile
#undef WriteProfileString

namespace pikorem {

namespace {

// Where a copy or a settings write puts its data before it replaces the target:
// a temporary file in the target's folder, named as temp_names.h says, made by
// a call that fails when the name exists. A leftover of a killed process is
// never removed: a name is no proof (a backed-up file may have any name), and
// the file that CopyFileW writes can carry no mark of its own while it is
// written.

// A path for one call to the system: `path` in its long form, or not ok when
// it is not valid UTF-8 (or cannot be resolved).
class SysPath {
 public:
  explicit SysPath(std::string_view path) : ok_(ToLongPath(path, wide_)) {}
  bool ok() const { return ok_; }
  const wchar_t* get() const { return wide_.c_str(); }

 private:
  std::wstring wide_;
  bool ok_;
};

Status NotUnicode() { return Status::Failure(ERROR_NO_UNICODE_TRANSLATION, NotUnicodeReason()); }

DWORD AttributesOf(std::string_view path) {
  const SysPath sys(path);
  if (sys.ok()) return GetFileAttributesW(sys.get());
  SetLastError(ERROR_NO_UNICODE_TRANSLATION);
  return INVALID_FILE_ATTRIBUTES;
}

// The short form of a path that the system gave in its long form (the working
// directory, the executable's path): the drive path the program speaks in.
std::wstring WithoutLongPrefix(std::wstring path) {
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + path.substr(7);
  if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
  return path;
}

// The DOS range, 1980-01-01 up to 2108-01-01, in FILETIME's 100 ns steps.
constexpr std::uint64_t kDosFirst = 119600064000000000u;
constexpr std::uint64_t kDosEnd = 159992928000000000u;

std::int32_t DosTimeOfLocal(const FILETIME& local) {
  // Not every FileTimeToDosDateTime refuses the years after 2107 (Wine's wraps
  // them round), so the range is checked here.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
  WORD date = 0;
  WORD time = 0;
  if (ticks < kDosFirst || ticks >= kDosEnd || !FileTimeToDosDateTime(&local, &date, &time)) {
    return -1;
  }
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(date) << 16) | time);
}

std::int32_t DosTimeOf(const FILETIME& utc) {
  FILETIME local;
  return FileTimeToLocalFileTime(&utc, &local) ? DosTimeOfLocal(local) : -1;
}

// A name with '*' or '?' cannot be a file's name on Windows, but the search
// functions would take it as a pattern and report some other file.
bool HasWildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// The directory entry that `path` names, if any.
bool FindEntry(const std::string& path, WIN32_FIND_DATAW& data) {
  if (path.empty() || HasWildcard(path) || HasColonAfterDrive(path)) return false;
  const SysPath sys(path);
  if (!sys.ok()) return false;
  const HANDLE handle =
      FindFirstFileExW(sys.get(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  FindClose(handle);
  return true;
}

// Removes a file even when it is read-only; folders are left alone.
void RemoveFile(const std::string& path) {
  const SysPath sys(path);
  if (!sys.ok()) return;
  const DWORD attr = GetFileAttributesW(sys.get());
  if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (attr & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(sys.get(), attr & ~FILE_ATTRIBUTE_READONLY);
  DeleteFileW(sys.get());
}

// A new temporary name beside `target`, unique to this process and call.
std::string TempNameFor(const std::string& target) {
  return FolderOf(target) + MakeTemporaryName(GetCurrentProcessId());
}

// The failure of the last call; some calls fail without saying why.
Status LastError() {
  const DWORD error = GetLastError();
  return FromWin32Error(error != 0 ? error : ERROR_GEN_FAILURE);
}

Status InvalidName() { return FromWin32Error(ERROR_INVALID_NAME); }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// Copies the file `from` (its long form) to a new temporary file beside
// `target`, made by CopyFileW, which fails rather than replace a file of that
// name. `temp` receives its name and `temp_path` its long form, for the
// caller's further calls.
Status CopyToTemporary(const wchar_t* from, const std::string& target, std::string& temp,
                       std::wstring& temp_path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = TempNameFor(target);
    if (!ToLongPath(temp, temp_path)) return NotUnicode();
    if (::CopyFileW(from, temp_path.c_str(), TRUE)) return {};
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    RemoveFile(temp);  // what the failed copy may have made of it
    return FromWin32Error(error);
  }
  return FromWin32Error(ERROR_FILE_EXISTS);
}

// A folder a run holds: the event that marks it held on this machine (null
// where none could be made) and its locked lock file (invalid where none
// could be opened).
class HeldFolderLock final : public HeldLock {
 public:
  HeldFolderLock(HANDLE mark, HANDLE file, std::string folder)
      : mark_(mark), file_(file), folder_(std::move(folder)) {}
  ~HeldFolderLock() override {
    if (mark_ != nullptr) CloseHandle(mark_);
  }
  HeldFolderLock(const HeldFolderLock&) = delete;
  HeldFolderLock& operator=(const HeldFolderLock&) = delete;
  const std::string& folder() const { return folder_; }

 private:
  HANDLE mark_;
  Handle file_;
  std::string folder_;
};

// Whether the folders below `root` down to `path` (a path below it) are
// without a reparse point (a link or a junction); missing ones are made as
// folders. Read from the deepest up, a name at a time.
bool NoLinkBelow(const std::string& root, std::string path) {
  const std::string top = WithBackslash(root);
  if (path.size() <= top.size() || path.compare(0, top.size(), top) != 0) return true;
  while (path.size() > top.size()) {
    if (WithBackslash(path).size() == path.size()) path.pop_back();  // a final '\\'
    if (path.size() <= top.size()) break;
    const DWORD attr = AttributesOf(path);
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
    path = FolderOf(path);
  }
  return true;
}

Status LinkInDestination() {
  return Status::Failure(ERROR_CANT_ACCESS_FILE, LinkInDestinationReason());
}

// Writes the cached data of one file to the device. A read-only file cannot be
// opened for writing, which flushing needs, so it is made writable meanwhile.
Status FlushFile(const std::string& path) {
  const SysPath sys(path);
  if (!sys.ok()) return NotUnicode();
  const DWORD attr = GetFileAttributesW(sys.get());
  if (attr == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Removed since it was copied: nothing of it is left to keep.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return FromWin32Error(error);
  }
  const bool read_only = (attr & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only && !SetFileAttributesW(sys.get(), attr & ~FILE_ATTRIBUTE_READONLY)) {
    return LastError();
  }
  Status flushed;
  {
    Handle file(CreateFileW(sys.get(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || !FlushFileBuffers(file.get())) flushed = LastError();
  }
  if (read_only) SetFileAttributesW(sys.get(), attr);
  return flushed;
}

// Flushing a whole volume needs administrator rights; false where it is refused.
bool FlushVolume(const std::string& drive) {
  if (drive.size() != 2 || drive[1] != ':') return false;
  const std::wstring device = L"\\\\.\\" + Wide(drive);
  Handle volume(CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr));
  return volume.valid() && FlushFileBuffers(volume.get());
}

// A replacement through a temporary file beside the target, renamed over it
// with the rename written through to the device.
class FileReplacement final : public Replacement {
 public:
  FileReplacement(HANDLE file, std::string temp, std::string target)
      : file_(file), temp_(std::move(temp)), target_(std::move(target)) {}
  ~FileReplacement() override {
    file_.Close();
    if (!committed_) RemoveFile(temp_);
  }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  Status Append(std::string_view data) override {
    for (std::size_t done = 0; done < data.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
      DWORD written = 0;
      if (!WriteFile(file_.get(), data.data() + done, chunk, &written, nullptr) ||
          written != chunk) {
        return LastError();
      }
      done += chunk;
    }
    return {};
  }

  Status Sync() override { return FlushFileBuffers(file_.get()) ? Status() : LastError(); }

  Status Commit() override {
    file_.Close();
    const SysPath from(temp_);
    const SysPath to(target_);
    if (!from.ok() || !to.ok()) return NotUnicode();
    if (!MoveFileExW(from.get(), to.get(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastError();
    }
    committed_ = true;
    return {};
  }

 private:
  Handle file_;
  std::string temp_;
  std::string target_;
  bool committed_ = false;
};

class WindowsDirSearch : public DirSearch {
 public:
  explicit WindowsDirSearch(const std::string& dir) {
    if (HasColonAfterDrive(dir) || HasWildcard(dir)) {
      status_ = InvalidName();
      return;
    }
    // Every entry: "*" matches what "*.*" does. The pattern is resolved as a
    // whole, as the short form was ('C:\' gives 'C:\*').
    const SysPath pattern(dir + "\\*");
    if (!pattern.ok()) {
      status_ = NotUnicode();
      return;
    }
    // The short names are not asked for; large reads save calls into the system.
    handle_ = FindFirstFileExW(pattern.get(), FindExInfoBasic, &data_, FindExSearchNameMatch,
                               nullptr, FIND_FIRST_EX_LARGE_FETCH);
    has_data_ = handle_ != INVALID_HANDLE_VALUE;
    // An empty drive root has no entries at all, not even "." and "..".
    if (!has_data_ && GetLastError() != ERROR_FILE_NOT_FOUND) status_ = LastError();
  }
  ~WindowsDirSearch() override {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  WindowsDirSearch(const WindowsDirSearch&) = delete;
  WindowsDirSearch& operator=(const WindowsDirSearch&) = delete;

  bool Next(DirEntry& entry) override {
    if (!has_data_) return false;
    if (ToUtf8(data_.cFileName, entry.name)) {
      entry.unreadable = Status();
      entry.attr = data_.dwFileAttributes;
      entry.time = DosTimeOf(data_.ftLastWriteTime);
      entry.size = (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                       ? 0
                       : (std::uint64_t{data_.nFileSizeHigh} << 32) | data_.nFileSizeLow;
    } else {
      // A name that no UTF-8 text spells (a lone surrogate) cannot be named
      // again: reported under its shown form, never left out in silence.
      entry.unreadable = NotUnicode();
      entry.attr = 0;
      entry.time = 0;
      entry.size = 0;
    }
    entry.has_identity = false;
    has_data_ = FindNextFileW(handle_, &data_) != 0;
    if (!has_data_ && GetLastError() != ERROR_NO_MORE_FILES) status_ = LastError();
    return true;
  }

  Status status() const override { return status_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data_{};
  bool has_data_ = false;
  Status status_;
};

// FileServices::AppendRecord's steps on a file its caller has locked: the end
// of the last whole line, `record` written there, made durable; cut back to
// that end when a step fails.
Status AppendWholeLines(HANDLE file, std::string_view record) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return FromWin32Error(GetLastError());
  std::int64_t whole = size.QuadPart;
  char block[512];
  while (whole > 0) {
    const std::int64_t from = whole > static_cast<std::int64_t>(sizeof block) ? whole - 512 : 0;
    LARGE_INTEGER at{};
    at.QuadPart = from;
    DWORD got = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
        !::ReadFile(file, block, static_cast<DWORD>(whole - from), &got, nullptr)) {
      return FromWin32Error(GetLastError());
    }
    if (got != whole - from) return FromWin32Error(ERROR_READ_FAULT);
    const std::size_t end = std::string_view(block, got).rfind('\n');
    if (end != std::string_view::npos) {
      whole = from + static_cast<std::int64_t>(end) + 1;
      break;
    }
    whole = from;
  }
  LARGE_INTEGER end{};
  end.QuadPart = whole;
  const auto cut = [&] {
    return SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  };
  if (whole != size.QuadPart && !cut()) return FromWin32Error(GetLastError());
  if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) return FromWin32Error(GetLastError());
  std::size_t written = 0;
  while (written < record.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(record.size() - written, 1 << 20));
    if (!WriteFile(file, record.data() + written, chunk, &n, nullptr) || n == 0) {
      const DWORD why =
          n == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
      cut();
      return FromWin32Error(why);
    }
    written += n;
  }
  if (!FlushFileBuffers(file)) {
    const DWORD why = GetLastError();
    cut();
    return FromWin32Error(why);
  }
  return Status();
}

class WindowsFileServices : public FileServices {
 public:
  void ApplySettings(const std::string&) override {}

  std::unique_ptr<DirSearch> Search(const std::string& dir) override {
    return std::make_unique<WindowsDirSearch>(dir);
  }

  std::uint32_t Attributes(const std::string& path) override {
    if (HasColonAfterDrive(path)) return kAttrInvalid;
    return AttributesOf(path);
  }

  bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                      std::uint64_t& file_id) override {
    // Opening a folder needs backup semantics; a folder link is opened as the
    // folder it leads to.
    const SysPath sys(path);
    if (!sys.ok()) return false;
    Handle folder(CreateFileW(sys.get(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &info)) return false;
    volume = info.dwVolumeSerialNumber;
    file_id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
  }

  bool FileExists(const std::string& path) override {
    WIN32_FIND_DATAW data;
    return FindEntry(path, data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::int32_t FileAge(const std::string& path) override {
    WIN32_FIND_DATAW data;
    if (!FindEntry(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    return DosTimeOf(data.ftLastWriteTime);
  }

  std::int64_t FileSize(const std::string& path) override {
    WIN32_FIND_DATAW data;
    if (!FindEntry(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    return static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
  }

  Status FreeSpace(const std::string& path, std::uint64_t& available) override {
    // The folder with its final separator, as the function wants it.
    std::wstring wide;
    if (!ToLongPath(path, wide)) return NotUnicode();
    if (wide.back() != L'\\') wide += L'\\';
    ULARGE_INTEGER free_to_caller{};
    if (!GetDiskFreeSpaceExW(wide.c_str(), &free_to_caller, nullptr, nullptr)) return LastError();
    available = free_to_caller.QuadPart;
    return {};
  }

  Status MakeFolder(const std::string& dir) override {
    if (HasColonAfterDrive(dir)) return InvalidName();
    const SysPath sys(dir);
    if (!sys.ok()) return NotUnicode();
    if (CreateDirectoryW(sys.get(), nullptr)) return {};
    // Made meanwhile by another thread (or program) counts as made.
    const Status failed = LastError();
    return failed.code() == ERROR_ALREADY_EXISTS && FolderExists(dir) ? Status() : failed;
  }

  Status SetCurrentDir(const std::string& path) override {
    // The working directory in the short form where it fits: the paths
    // resolved against it keep the form the program speaks in.
    std::wstring sys;
    if (!ToLongPath(path, sys)) return NotUnicode();
    std::wstring plain = WithoutLongPrefix(sys);
    if (plain.size() < MAX_PATH - 1) sys = std::move(plain);
    return SetCurrentDirectoryW(sys.c_str()) ? Status() : LastError();
  }

  std::string CurrentDir() override {
    std::wstring wide(MAX_PATH, L'\0');
    DWORD size = GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
    if (size >= wide.size()) {  // too small: size is what it needs, with the final NUL
      wide.resize(size);
      size = GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
      if (size >= wide.size()) return {};
    }
    wide.resize(size);
    std::string dir;
    if (!ToUtf8(WithoutLongPrefix(std::move(wide)), dir)) return {};
    // The letter as the system shows it, whatever case it was set with.
    if (dir.size() >= 2 && dir[1] == ':' && dir[0] >= 'a' && dir[0] <= 'z') dir[0] -= 'a' - 'A';
    return dir;
  }

  Status CopyFile(const std::string& source, const std::string& target) override {
    if (HasColonAfterDrive(source)) return InvalidName().At(CopyStage::kRead);
    if (HasColonAfterDrive(target)) return InvalidName().At(CopyStage::kWrite);
    const SysPath from(source);
    if (!from.ok()) return NotUnicode().At(CopyStage::kRead);
    const SysPath to(target);
    if (!to.ok()) return NotUnicode().At(CopyStage::kWrite);
    // CopyFileW refuses to replace a read-only or hidden target; the rename
    // below would not, so the rule is kept here.
    const DWORD existing = GetFileAttributesW(to.get());
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY))) {
      return FromWin32Error(ERROR_ACCESS_DENIED).At(CopyStage::kReplace);
    }
    // The source stays open through the copy: its size and last-write time
    // when the copy starts and when it ends tell whether it was written to
    // while it was read, which gives a copy of no version of it.
    Handle in(CreateFileW(from.get(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid()) return LastError().At(CopyStage::kRead);
    BY_HANDLE_FILE_INFORMATION before;
    if (!GetFileInformationByHandle(in.get(), &before)) return LastError().At(CopyStage::kRead);
    // The rename may reach the device before the data: the old target would
    // then be lost to an empty or partial file. A new file has nothing to
    // lose, and the run's sync at the end keeps it.
    const bool replaces = existing != INVALID_FILE_ATTRIBUTES;
    // Changed while read, the copy starts once more from the source as it is
    // then; changed again, it fails and the old target stays.
    constexpr int kReads = 2;
    for (int read = 1;; ++read) {
      // The data go to a temporary file beside the target and replace the
      // target only when it is complete, so a failed copy leaves the old target.
      std::string temp;
      std::wstring held_path;
      if (Status copied = CopyToTemporary(from.get(), target, temp, held_path); !copied.ok()) {
        const int code = copied.code();
        const bool source_side = code == ERROR_FILE_NOT_FOUND || code == ERROR_SHARING_VIOLATION ||
                                 code == ERROR_LOCK_VIOLATION;
        return std::move(copied).At(source_side ? CopyStage::kRead : CopyStage::kWrite);
      }
      // Open from the copy to the rename, so that no cleaner takes it for a
      // leftover; the rename is allowed to the holder.
      Handle held(CreateFileW(held_path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!held.valid()) {
        Status gone = LastError();
        RemoveFile(temp);
        return std::move(gone).At(CopyStage::kWrite);
      }
      BY_HANDLE_FILE_INFORMATION after;
      BY_HANDLE_FILE_INFORMATION written;
      if (!GetFileInformationByHandle(in.get(), &after)) {
        Status failed = LastError();
        held.Close();
        RemoveFile(temp);
        return std::move(failed).At(CopyStage::kRead);
      }
      const bool whole = GetFileInformationByHandle(held.get(), &written) &&
                         written.nFileSizeHigh == before.nFileSizeHigh &&
                         written.nFileSizeLow == before.nFileSizeLow &&
                         after.nFileSizeHigh == before.nFileSizeHigh &&
                         after.nFileSizeLow == before.nFileSizeLow &&
                         CompareFileTime(&after.ftLastWriteTime, &before.ftLastWriteTime) == 0;
      if (!whole) {
        held.Close();
        RemoveFile(temp);
        if (read == kReads) {
          return Status::Failure(ERROR_GEN_FAILURE, SourceChangedReason()).At(CopyStage::kRead);
        }
        before = after;
        continue;
      }
      if (replaces) {
        if (Status flushed = FlushFile(temp); !flushed.ok()) {
          held.Close();
          RemoveFile(temp);
          return std::move(flushed).At(CopyStage::kWrite);
        }
      }
      if (!MoveFileExW(held_path.c_str(), to.get(),
                       MOVEFILE_REPLACE_EXISTING | (replaces ? MOVEFILE_WRITE_THROUGH : 0))) {
        Status refused = LastError();
        held.Close();
        RemoveFile(temp);
        return std::move(refused).At(CopyStage::kReplace);
      }
      break;
    }
    std::lock_guard<std::mutex> lock(unsynced_mutex_);
    unsynced_.append(target).push_back('\0');
    return {};
  }

  Status ClearStaleTemporaries(const std::string& folder) override {
    // Nothing can be proved a leftover here (see the temporary names above):
    // the folder is only read, so that one that cannot be is reported.
    const std::string prefix = WithBackslash(folder);
    WindowsDirSearch search(prefix.size() > 3 ? prefix.substr(0, prefix.size() - 1) : folder);
    DirEntry entry;
    while (search.Next(entry)) {
    }
    return search.status();
  }

  LockAttempt LockFolder(const std::string& folder) override {
    LockAttempt attempt;
    std::uint64_t volume = 0;
    std::uint64_t file_id = 0;
    if (!FolderIdentity(folder, volume, file_id)) {
      attempt.status = LastError();
      return attempt;
    }
    // An event named by the folder's identity exists while a run holds the
    // folder: a lock on this machine that needs no right to write there.
    char name[96];
    std::snprintf(name, sizeof name, "Global\\pikorem-folder-%016llx-%016llx",
                  static_cast<unsigned long long>(volume),
                  static_cast<unsigned long long>(file_id));
    HANDLE mark = CreateEventW(nullptr, TRUE, FALSE, Wide(name).c_str());
    const DWORD mark_error = GetLastError();
    if (mark != nullptr && mark_error == ERROR_ALREADY_EXISTS) CloseHandle(mark);
    // Another user's event may not be opened: it is there all the same.
    if ((mark != nullptr && mark_error == ERROR_ALREADY_EXISTS) ||
        (mark == nullptr && mark_error == ERROR_ACCESS_DENIED)) {
      attempt.held_elsewhere = true;
      attempt.status = FromWin32Error(ERROR_LOCK_VIOLATION);
      return attempt;
    }
    const Status mark_refused = mark == nullptr ? FromWin32Error(mark_error) : Status();
    // The lock file: the lock that other machines see on a shared folder,
    // where the event above cannot reach. Readable by everyone, so that a
    // backup that finds it can copy it; the lock is a byte range far beyond
    // its (empty) data.
    const SysPath path(WithBackslash(folder) + kLockFileName);
    HANDLE file = CreateFileW(path.get(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
      file = CreateFileW(path.get(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    Status file_refused;
    if (file == INVALID_HANDLE_VALUE) {
      file_refused = LastError();
    } else {
      OVERLAPPED range{};
      range.OffsetHigh = 0x40000000;
      if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        file_refused = FromWin32Error(error);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
          if (mark != nullptr) CloseHandle(mark);
          attempt.held_elsewhere = true;
          attempt.status = file_refused;
          return attempt;
        }
      }
    }
    if (mark == nullptr && file == INVALID_HANDLE_VALUE) {
      attempt.status = file_refused.ok() ? mark_refused : file_refused;
      return attempt;
    }
    attempt.lock = std::make_unique<HeldFolderLock>(mark, file, folder);
    return attempt;
  }

  Status CreateFoldersBelow(const HeldLock& held, const std::string& path) override {
    const auto* root = dynamic_cast<const HeldFolderLock*>(&held);
    if (root != nullptr && !NoLinkBelow(root->folder(), path)) return LinkInDestination();
    return CreateFolders(path);
  }

  Status ReachFolderBelow(const HeldLock& held, const std::string& folder,
                          std::unique_ptr<ReachedFolder>& reached) override {
    reached.reset();
    const auto* root = dynamic_cast<const HeldFolderLock*>(&held);
    std::string path = folder;
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    const std::string top = root != nullptr ? WithBackslash(root->folder()) : std::string();
    if (root == nullptr || path.size() <= top.size() || path.compare(0, top.size(), top) != 0) {
      return FileServices::ReachFolderBelow(held, folder, reached);
    }
    // As the writes would: no link or junction on the way nor at the folder
    // itself, whose attributes answer. Nothing is held: the questions through
    // it go by path.
    if (!NoLinkBelow(root->folder(), FolderOf(path))) return LinkInDestination();
    const DWORD attr = AttributesOf(path);
    if (attr == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      // (ERROR_DIRECTORY: a file on the way.)
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
          error == ERROR_DIRECTORY) {
        return {};
      }
      return FromWin32Error(error);
    }
    if ((attr & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return LinkInDestination();
    if ((attr & FILE_ATTRIBUTE_DIRECTORY) != 0) reached = std::make_unique<ReachedFolder>();
    return {};
  }

  Status CopyFileBelow(const HeldLock& held, const std::string& source,
                       const std::string& target) override {
    const auto* root = dynamic_cast<const HeldFolderLock*>(&held);
    if (root != nullptr && !NoLinkBelow(root->folder(), FolderOf(target))) {
      return LinkInDestination().At(CopyStage::kWrite);
    }
    return CopyFile(source, target);
  }

  Status Sync(const std::string& path) override {
    std::lock_guard<std::mutex> lock(unsynced_mutex_);
    bool durable = FlushVolume(DriveOf(path));
    Status status;
    if (!durable) {
      // Without the rights for the volume, every file copied since the last
      // sync is flushed by itself.
      for (std::size_t start = 0; start < unsynced_.size();) {
        const std::size_t end = unsynced_.find('\0', start);
        Status flushed = FlushFile(unsynced_.substr(start, end - start));
        if (status.ok() && !flushed.ok()) status = flushed;
        start = end + 1;
      }
    }
    unsynced_.clear();
    unsynced_.shrink_to_fit();
    return status;
  }

  std::string ReadProfileString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& fallback) override {
    // The system reads the file in the code page or in UTF-16, by its mark;
    // a file in UTF-8 is read here, by the same rules.
    const SysPath sys(file);
    if (!sys.ok()) return fallback;
    std::string data;
    if (ReadWhole(sys.get(), data).ok() && FormOf(data) == ProfileForm::kUtf8) {
      const std::string_view text =
          std::string_view(data).substr(data.starts_with("\xEF\xBB\xBF") ? 3 : 0);
      const std::optional<std::string> value = ReadProfileValue(text, section, key);
      return value ? *value : fallback;
    }
    wchar_t value[kMaxProfileValue + 1];
    GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(fallback).c_str(),
                             value, kMaxProfileValue + 1, sys.get());
    return Utf8(value);
  }

  Status NewReplacement(const std::string& path, std::unique_ptr<Replacement>& file) override {
    std::string temp = TempNameFor(path);
    const SysPath sys(temp);
    if (!sys.ok()) return NotUnicode();
    const HANDLE made = CreateFileW(sys.get(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) return LastError();
    file = std::make_unique<FileReplacement>(made, std::move(temp), path);
    return {};
  }

  Status WriteProfileString(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& value) override {
    // A line break would end the key and start a line of its own; a key with
    // '=' or one read as a comment would not read back either.
    if (!CanStoreProfileValue(section, key, value)) {
      return Status::Failure(ERROR_INVALID_PARAMETER, NotAProfileValueReason());
    }
    std::wstring wide_section;
    std::wstring wide_key;
    std::wstring wide_value;
    const SysPath sys(file);
    if (!sys.ok() || !ToWide(section, wide_section) || !ToWide(key, wide_key) ||
        !ToWide(value, wide_value)) {
      return NotUnicode();
    }
    // WritePrivateProfileStringW rewrites the file in place; it works on a copy
    // instead, which then replaces the file, so a crash never leaves half a file.
    const DWORD existing = GetFileAttributesW(sys.get());
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
      return FromWin32Error(ERROR_ACCESS_DENIED);
    }
    std::string temp;
    std::wstring sys_temp;
    if (existing == INVALID_FILE_ATTRIBUTES) {
      temp = TempNameFor(file);
      if (!ToLongPath(temp, sys_temp)) return NotUnicode();
    } else if (Status copied = CopyToTemporary(sys.get(), file, temp, sys_temp); !copied.ok()) {
      return copied;
    }
    // Kept in the code page while it spells everything (profile_encoding_windows.h).
    std::string data;
    if (Status read = ReadWhole(sys_temp.c_str(), data); !read.ok()) {
      RemoveFile(temp);
      return read;
    }
    const ProfileForm form = FormOf(data);
    if (form == ProfileForm::kUtf8 ||
        (form == ProfileForm::kCodePage &&
         !(FitsCodePage(wide_section) && FitsCodePage(wide_key) && FitsCodePage(wide_value)))) {
      if (Status made = MakeUnicodeProfile(sys_temp.c_str()); !made.ok()) {
        RemoveFile(temp);
        return made;
      }
    }
    if (!WritePrivateProfileStringW(wide_section.c_str(), wide_key.c_str(), wide_value.c_str(),
                                    sys_temp.c_str()) ||
        !MoveFileExW(sys_temp.c_str(), sys.get(), MOVEFILE_REPLACE_EXISTING)) {
      Status failed = LastError();
      RemoveFile(temp);
      return failed;
    }
    return {};
  }

  std::vector<std::string> Drives() override {
    std::vector<std::string> drives;
    const DWORD mask = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
      if (mask & (1u << letter)) drives.push_back({static_cast<char>('A' + letter), ':'});
    }
    return drives;
  }

  std::string ExecutablePath() override {
    std::wstring wide(MAX_PATH, L'\0');
    for (;;) {
      const DWORD size = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
      if (size == 0) return {};
      if (size < wide.size()) {
        wide.resize(size);
        std::string path;
        return ToUtf8(WithoutLongPrefix(std::move(wide)), path) ? path : std::string();
      }
      wide.resize(wide.size() * 2);  // truncated
    }
  }

  std::int32_t Now() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME local;
    return SystemTimeToFileTime(&now, &local) ? DosTimeOfLocal(local) : -1;
  }

  std::string FromNativePath(const std::string& native) override { return native; }
  std::string ToNativePath(const std::string& path) override { return path; }

  // The run history's files. The writers' lock is a byte far beyond any end
  // of the file, so that it keeps out the other writers but no reader.
  Status AppendRecord(const std::string& path, std::string_view record) override {
    const SysPath sys(path);
    if (!sys.ok()) return NotUnicode();
    Handle file(CreateFileW(sys.get(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return FromWin32Error(GetLastError());
    OVERLAPPED range{};
    range.OffsetHigh = 0x40000000;
    if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &range)) {
      return FromWin32Error(GetLastError());
    }
    const Status appended = AppendWholeLines(file.get(), record);
    UnlockFileEx(file.get(), 0, 1, 0, &range);
    return appended;
  }

  Status ReadTextFile(const std::string& path, std::string& data) override {
    data.clear();
    const SysPath sys(path);
    if (!sys.ok()) return NotUnicode();
    Handle file(CreateFileW(sys.get(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return FromWin32Error(GetLastError());
    char block[65536];
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(file.get(), block, sizeof block, &got, nullptr)) {
        return FromWin32Error(GetLastError());
      }
      if (got == 0) return Status();
      data.append(block, got);
    }
  }

  Status RemoveFile(const std::string& path) override {
    const SysPath sys(path);
    if (!sys.ok()) return NotUnicode();
    return DeleteFileW(sys.get()) ? Status() : FromWin32Error(GetLastError());
  }

 private:
  // Targets copied since the last sync, each followed by a NUL: one block
  // rather than a string per file, as a run may copy millions. Copies on
  // several threads add to it.
  std::mutex unsynced_mutex_;
  std::string unsynced_;
};

}  // namespace

const std::string_view FileServices::kNameSeparators = "\\";

std::unique_ptr<FileServices> NewFileServices() { return std::make_unique<WindowsFileServices>(); }

// The temporary in hand is CopyFileW's, which keeps it open without letting it
// be removed meanwhile: a process that ends at once leaves it behind.
void RemoveTemporariesInHand() {}

}  // namespace pikorem
