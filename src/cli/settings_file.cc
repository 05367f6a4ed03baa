#include "cli/settings_file.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "params/params.h"
#include "support/file_services.h"
#include "support/system_text.h"

#if defined(_WIN32)
#include <windows.h>

#include "support/wide_text_windows.h"
#else
#include <unistd.h>
#endif

namespace pikorem::cli {

namespace {

#if defined(_WIN32)

std::string AbsoluteHostPath(const std::string& path) {
  // In UTF-8, as every path of the core, resolved by the wide function.
  std::wstring wide;
  if (!ToWide(path, wide)) return path;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  std::string utf8;
  return !full.empty() && ToUtf8(full, utf8) ? utf8 : path;
}

#else

// How long a FIFO or a pipe may stay silent before the run gives up on it.
constexpr std::chrono::milliseconds kStreamWait{5000};

// 'E:\x' (any letter) or '\\server\share': the system's own form.
bool IsDrivePath(const std::string& path) {
  return (path.size() >= 2 && path[1] == ':' &&
          std::isalpha(static_cast<unsigned char>(path[0]))) ||
         path.starts_with("\\\\");
}

std::string AbsoluteHostPath(const std::string& path) {
  if (path.starts_with("/")) return path;
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() > (1u << 20)) return path;
    buffer.resize(buffer.size() * 2);
  }
  std::string dir = buffer.data();
  if (!dir.ends_with("/")) dir += '/';
  return dir + path;
}

#endif

// Opens the file and reads a byte: what fails here would also make every
// setting silently fall back to its default.
bool Readable(const std::string& host) {
#if defined(_WIN32)
  // The path is UTF-8: opened by its UTF-16 form, in its long form.
  std::wstring wide;
  if (!ToLongPath(host, wide)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(_wfopen(wide.c_str(), L"rb"), &std::fclose);
#else
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(host.c_str(), "rb"),
                                                       &std::fclose);
#endif
  if (!file) return false;
  std::fgetc(file.get());
  return std::ferror(file.get()) == 0;
}

}  // namespace

Status LocateNamedSettings(const std::string& argument, FileServices& fs,
                           SettingsLocation& location) {
  SettingsLocation found;
  std::string host;  // the same file as a host path; empty when it has none
#if defined(_WIN32)
  found.path = AbsoluteHostPath(argument);
  host = found.path;
#else
  if (IsDrivePath(argument)) {
    found.path = argument;
    host = fs.ToNativePath(argument);
  } else {
    host = AbsoluteHostPath(argument);
    found.path = fs.FromNativePath(host);
    // A path that starts with '/' is read as a host path as it stands.
    if (found.path.empty()) found.path = host;
  }
  if (!host.empty() && IsStreamFile(host)) {
    if (Status status = CopyStreamFile(host, argument, kStreamWait, found.copy); !status.ok()) {
      return status;
    }
    host = found.copy->host();
    found.path = fs.FromNativePath(host);
    if (found.path.empty()) found.path = host;
  }
#endif
  if (!fs.FileExists(found.path) || host.empty()) {
    return Status::Failure(
        0, Say("設定ファイルがありません: ", "settings file not found: ") + argument);
  }
  if (!Readable(host)) {
    return Status::Failure(
        0, Say("設定ファイルを読めません: ", "cannot read the settings file: ") + argument);
  }
  location = std::move(found);
  return Status();
}

Status LocateSettings(const std::optional<std::string>& ini, FileServices& fs,
                      SettingsLocation& location) {
  if (ini) return LocateNamedSettings(*ini, fs, location);
  location.path = SettingsFilePath(fs);
  return Status();
}

}  // namespace pikorem::cli
