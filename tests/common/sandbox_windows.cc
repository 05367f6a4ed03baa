// The Windows sandbox. Drive letters cannot be pointed at new folders from inside
// a Windows program under Wine, so the test runner (tests/windows/
// run_under_wine.sh) links C:, D: and E: to folders of its own before the run,
// and each sandbox empties them when it starts and when it ends. Host paths are
// the drive paths themselves here, in UTF-8 like every path of the core; the
// sandbox gives them to the system in their long form, so fixtures may be
// named in any script and lie deeper than 260 characters.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "support/wide_text_windows.h"

namespace pikorem::testing {
namespace {

constexpr char kSettingsFile[] = "C:\\Pikorem.Ini";
// In the long form: a fixture may lie deeper than 260 characters.
constexpr const wchar_t* kRoots[] = {L"\\\\?\\C:\\", L"\\\\?\\D:\\", L"\\\\?\\E:\\"};
// FILETIME counts 100 ns steps from 1601; the epoch lies this many seconds later.
constexpr std::int64_t kEpochSeconds = 11644473600;

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error("sandbox: " + what + " " + path + " (error " +
                           std::to_string(GetLastError()) + ")");
}

// Emptying C:\ of a real Windows machine would be a disaster: only the runner's
// Wine set-up, which marks itself in the environment, is accepted.
void RequireWineRunner() {
  const HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const bool wine = kernel != nullptr && GetProcAddress(kernel, "wine_get_unix_file_name");
  const char* mark = std::getenv("PIKOREM_WINE_SANDBOX");
  if (!wine || mark == nullptr || std::string(mark) != "1") {
    throw std::runtime_error(
        "sandbox: the Windows tests run only under tests/windows/run_under_wine.sh");
  }
}

// Removes everything inside `folder` (which ends in '\'). Links are removed,
// never followed; at C:\ the link to Wine's own Windows folder stays. Works on
// UTF-16 names, so that names the code page cannot hold go too.
void Empty(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (folder == kRoots[0] && (name == L"windows" || name == L"WINDOWS")) continue;
    const std::wstring path = folder + name;
    const DWORD attr = data.dwFileAttributes;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attr & FILE_ATTRIBUTE_DIRECTORY) {
      if (!(attr & FILE_ATTRIBUTE_REPARSE_POINT)) Empty(path + L"\\");
      if (!RemoveDirectoryW(path.c_str())) Fail("cannot remove a folder in", "C:, D: or E:");
    } else if (!DeleteFileW(path.c_str())) {
      Fail("cannot remove a file in", "C:, D: or E:");
    }
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

// `path` (UTF-8) as the system takes it.
std::wstring Sys(const std::string& path) {
  std::wstring wide;
  if (!pikorem::ToLongPath(path, wide)) Fail("cannot convert", path);
  return wide;
}

// Positions of the '\' bytes of `path` (UTF-8: no other byte is one).
std::vector<std::size_t> Separators(const std::string& path) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\') found.push_back(i);
  }
  return found;
}

void MakeFolders(const std::string& path) {
  for (std::size_t pos : Separators(path)) {
    if (pos > 2) CreateDirectoryW(Sys(path.substr(0, pos)).c_str(), nullptr);
  }
  if (!CreateDirectoryW(Sys(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    Fail("cannot make", path);
  }
}

std::string ParentOf(const std::string& path) {
  const std::vector<std::size_t> separators = Separators(path);
  return separators.empty() ? std::string() : path.substr(0, separators.back());
}

FILETIME FileTimeOf(std::time_t seconds) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + kEpochSeconds) * 10000000u;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

void WriteWhole(const std::string& path, std::string_view data, std::time_t mtime) {
  const HANDLE file = CreateFileW(Sys(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("cannot write", path);
  DWORD written = 0;
  bool ok = data.empty() ||
            (::WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
             written == data.size());
  if (ok && mtime != 0) {
    const FILETIME time = FileTimeOf(mtime);
    ok = SetFileTime(file, nullptr, &time, &time);
  }
  CloseHandle(file);
  if (!ok) Fail("cannot write", path);
}

}  // namespace

Sandbox::Sandbox() {
  RequireWineRunner();
  root_ = "C:\\";
  for (const wchar_t* root : kRoots) Empty(root);
  fs_ = NewFileServices();
  fs_->ApplySettings(SettingsFile());
}

Sandbox::~Sandbox() {
  fs_.reset();
  // The working directory may be inside a folder about to go.
  SetCurrentDirectoryA("C:\\windows");
  for (const wchar_t* root : kRoots) {
    try {
      Empty(root);
    } catch (const std::exception&) {
      // What stays is removed by the next sandbox, which reports it then.
    }
  }
}

std::string Sandbox::SettingsFile() const { return kSettingsFile; }

std::string Sandbox::Host(std::string_view path) const { return std::string(path); }

void Sandbox::WriteFile(std::string_view path, std::string_view data, std::time_t mtime) const {
  const std::string host = Host(path);
  const std::string parent = ParentOf(host);
  if (parent.size() > 2) MakeFolders(parent);
  WriteWhole(host, data, mtime);
}

std::string Sandbox::ReadFile(std::string_view path) const {
  const std::string host = Host(path);
  const HANDLE file = CreateFileW(Sys(host).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("cannot read", host);
  std::string data;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    data.append(buffer, got);
  CloseHandle(file);
  return data;
}

void Sandbox::MakeDir(std::string_view path) const { MakeFolders(Host(path)); }

bool Sandbox::Exists(std::string_view path) const {
  return GetFileAttributesW(Sys(Host(path)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::time_t Sandbox::ModTime(std::string_view path) const {
  const std::string host = Host(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Sys(host).c_str(), GetFileExInfoStandard, &data)) {
    Fail("cannot query", host);
  }
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime;
  return static_cast<std::time_t>(static_cast<std::int64_t>(ticks / 10000000u) - kEpochSeconds);
}

void Sandbox::WriteSettings(std::string_view text) {
  WriteWhole(SettingsFile(), text, 0);
  fs_->ApplySettings(SettingsFile());
}

}  // namespace pikorem::testing
