// File services on Win32: the system's paths are the platform's own, so every
// service is a thin layer over the ...A functions of the system's code page.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/file_services.h"
#include "support/profile_file.h"
#include "support/text.h"

// The interface's members CopyFile and WriteProfileString, not <windows.h>'s macros.
#undef CopyFile
#undef WriteProfileString

namespace pikorem {

namespace {

// Where a copy writes its data before it replaces the target. The name is fixed
// per target, so a copy cut off by a crash leaves at most one such file, which
// the next copy of the same target clears.
constexpr char kTempSuffix[] = ".pikorem-tmp";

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
bool FindEntry(const std::string& path, WIN32_FIND_DATAA& data) {
  if (path.empty() || HasWildcard(path)) return false;
  const HANDLE handle = FindFirstFileA(path.c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) return false;
  FindClose(handle);
  return true;
}

// Removes a file even when it is read-only; folders are left alone.
void RemoveFile(const std::string& path) {
  const DWORD attr = GetFileAttributesA(path.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (attr & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesA(path.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
  DeleteFileA(path.c_str());
}

std::string TempNameFor(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(folder.size());
  std::string temp = folder + "." + name + kTempSuffix;
  if (name.size() + sizeof kTempSuffix > 255 || temp.size() >= MAX_PATH) {
    // Too long for a name or a path: a short name, still fixed per target
    // (FNV-1a of the target's name).
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char short_name[16];
    wsprintfA(short_name, "~%08lx.tmp", static_cast<unsigned long>(hash));
    temp = folder + short_name;
  }
  return temp;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Writes the cached data of one file to the device. A read-only file cannot be
// opened for writing, which flushing needs, so it is made writable meanwhile.
bool FlushFile(const std::string& path) {
  const DWORD attr = GetFileAttributesA(path.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Removed since it was copied: nothing of it is left to keep.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  const bool read_only = (attr & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only && !SetFileAttributesA(path.c_str(), attr & ~FILE_ATTRIBUTE_READONLY)) return false;
  bool flushed = false;
  {
    Handle file(CreateFileA(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    flushed = file.valid() && FlushFileBuffers(file.get());
  }
  if (read_only) SetFileAttributesA(path.c_str(), attr);
  return flushed;
}

// Flushing a whole volume needs administrator rights; false where it is refused.
bool FlushVolume(const std::string& drive) {
  if (drive.size() != 2 || drive[1] != ':') return false;
  const std::string device = "\\\\.\\" + drive;
  Handle volume(CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr));
  return volume.valid() && FlushFileBuffers(volume.get());
}

class WindowsDirSearch : public DirSearch {
 public:
  explicit WindowsDirSearch(const std::string& dir) {
    const std::string pattern = dir + "\\*.*";
    handle_ = FindFirstFileA(pattern.c_str(), &data_);
    has_data_ = handle_ != INVALID_HANDLE_VALUE;
  }
  ~WindowsDirSearch() override {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  WindowsDirSearch(const WindowsDirSearch&) = delete;
  WindowsDirSearch& operator=(const WindowsDirSearch&) = delete;

  bool Next(DirEntry& entry) override {
    if (!has_data_) return false;
    entry.name = data_.cFileName;
    entry.attr = data_.dwFileAttributes;
    entry.time = DosTimeOf(data_.ftLastWriteTime);
    has_data_ = FindNextFileA(handle_, &data_) != 0;
    return true;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA data_{};
  bool has_data_ = false;
};

class WindowsFileServices : public FileServices {
 public:
  void ApplySettings(const std::string&) override {}

  std::unique_ptr<DirSearch> Search(const std::string& dir) override {
    return std::make_unique<WindowsDirSearch>(dir);
  }

  std::uint32_t Attributes(const std::string& path) override {
    return GetFileAttributesA(path.c_str());
  }

  bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                      std::uint64_t& file_id) override {
    // Opening a folder needs backup semantics; a folder link is opened as the
    // folder it leads to.
    Handle folder(CreateFileA(path.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &info)) return false;
    volume = info.dwVolumeSerialNumber;
    file_id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
  }

  bool FileExists(const std::string& path) override {
    WIN32_FIND_DATAA data;
    return FindEntry(path, data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::int32_t FileAge(const std::string& path) override {
    WIN32_FIND_DATAA data;
    if (!FindEntry(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    return DosTimeOf(data.ftLastWriteTime);
  }

  bool CreateFolders(const std::string& path) override {
    std::string dir = path;
    if (!dir.empty() && WithBackslash(dir).size() == dir.size()) dir.pop_back();
    if (dir.size() < 3 || FolderExists(dir) || dir.back() == ':') return true;
    if (!CreateFolders(FolderOf(dir))) return false;
    // Made meanwhile by another thread (or program) counts as made.
    return CreateDirectoryA(dir.c_str(), nullptr) ||
           (GetLastError() == ERROR_ALREADY_EXISTS && FolderExists(dir));
  }

  bool SetCurrentDir(const std::string& path) override {
    return SetCurrentDirectoryA(path.c_str()) != 0;
  }

  std::string CurrentDir() override {
    std::string dir(MAX_PATH, '\0');
    DWORD size = GetCurrentDirectoryA(static_cast<DWORD>(dir.size()), dir.data());
    if (size >= dir.size()) {  // too small: size is what it needs, with the final NUL
      dir.resize(size);
      size = GetCurrentDirectoryA(static_cast<DWORD>(dir.size()), dir.data());
      if (size >= dir.size()) return {};
    }
    dir.resize(size);
    // The letter as the system shows it, whatever case it was set with.
    if (dir.size() >= 2 && dir[1] == ':' && dir[0] >= 'a' && dir[0] <= 'z') dir[0] -= 'a' - 'A';
    return dir;
  }

  bool CopyFile(const std::string& source, const std::string& target) override {
    // CopyFileA refuses to replace a read-only or hidden target; the rename
    // below would not, so the rule is kept here.
    const DWORD existing = GetFileAttributesA(target.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY))) {
      return false;
    }
    // The data goes to a temporary file beside the target and replaces the
    // target only when it is complete, so a failed copy leaves the old target.
    const std::string temp = TempNameFor(target);
    RemoveFile(temp);
    if (!::CopyFileA(source.c_str(), temp.c_str(), TRUE)) {
      RemoveFile(temp);
      return false;
    }
    if (!MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      RemoveFile(temp);
      return false;
    }
    std::lock_guard<std::mutex> lock(unsynced_mutex_);
    unsynced_.append(target).push_back('\0');
    return true;
  }

  bool Sync(const std::string& path) override {
    std::lock_guard<std::mutex> lock(unsynced_mutex_);
    bool durable = FlushVolume(DriveOf(path));
    if (!durable) {
      // Without the rights for the volume, every file copied since the last
      // sync is flushed by itself.
      durable = true;
      for (std::size_t start = 0; start < unsynced_.size();) {
        const std::size_t end = unsynced_.find('\0', start);
        durable = FlushFile(unsynced_.substr(start, end - start)) && durable;
        start = end + 1;
      }
    }
    unsynced_.clear();
    unsynced_.shrink_to_fit();
    return durable;
  }

  std::string ReadProfileString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& fallback) override {
    char value[2048];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), value, sizeof value,
                             file.c_str());
    return value;
  }

  bool WriteProfileString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& value) override {
    // A line break would end the key and start a line of its own; a key with
    // '=' or one read as a comment would not read back either.
    if (!CanStoreProfileValue(section, key, value)) return false;
    // WritePrivateProfileStringA rewrites the file in place; it works on a copy
    // instead, which then replaces the file, so a crash never leaves half a file.
    const DWORD existing = GetFileAttributesA(file.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
      return false;
    }
    const std::string temp = file + kTempSuffix;
    RemoveFile(temp);
    const bool written =
        (existing == INVALID_FILE_ATTRIBUTES || ::CopyFileA(file.c_str(), temp.c_str(), TRUE)) &&
        WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), temp.c_str()) &&
        MoveFileExA(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!written) RemoveFile(temp);
    return written;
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
    std::string path(MAX_PATH, '\0');
    for (;;) {
      const DWORD size = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (size == 0) return {};
      if (size < path.size()) {
        path.resize(size);
        return path;
      }
      path.resize(path.size() * 2);  // truncated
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

 private:
  // Targets copied since the last sync, each followed by a NUL: one block
  // rather than a string per file, as a run may copy millions. Copies on
  // several threads add to it.
  std::mutex unsynced_mutex_;
  std::string unsynced_;
};

}  // namespace

std::unique_ptr<FileServices> NewFileServices() { return std::make_unique<WindowsFileServices>(); }

}  // namespace pikorem
