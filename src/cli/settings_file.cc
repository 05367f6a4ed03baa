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
#else
#include <unistd.h>
#endif

namespace pikorem::cli {

namespace {

#if defined(_WIN32)

std::string AbsoluteHostPath(const std::string& path) {
  const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::string full(size, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  return full.empty() ? path : full;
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
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(host.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  std::fgetc(file.get());
  return std::ferror(file.get()) == 0;
}

}  // namespace

Status LocateNamedSettings(const std::string& argument, FileServices& fs,
                           SettingsLocation& location) {
  SettingsLocation found;
#if defined(_WIN32)
  found.path = AbsoluteHostPath(argument);
  found.host = found.path;
#else
  if (IsDrivePath(argument)) {
    found.path = argument;
    found.host = fs.ToNativePath(argument);
  } else {
    found.host = AbsoluteHostPath(argument);
    found.path = fs.FromNativePath(found.host);
    // A path that starts with '/' is read as a host path as it stands.
    if (found.path.empty()) found.path = found.host;
  }
  if (!found.host.empty() && IsStreamFile(found.host)) {
    if (Status status = CopyStreamFile(found.host, argument, kStreamWait, found.copy);
        !status.ok()) {
      return status;
    }
    found.host = found.copy->host();
    found.path = fs.FromNativePath(found.host);
    if (found.path.empty()) found.path = found.host;
  }
#endif
  if (!fs.FileExists(found.path) || found.host.empty()) {
    return Status::Failure(
        0, SystemText("設定ファイルがありません (settings file not found): ") + argument);
  }
  if (!Readable(found.host)) {
    return Status::Failure(
        0, SystemText("設定ファイルを読めません (cannot read the settings file): ") + argument);
  }
  location = std::move(found);
  return Status();
}

SettingsLocation DefaultSettings(FileServices& fs) {
  SettingsLocation location;
  location.path = SettingsFilePath(fs);
  location.host = fs.ToNativePath(location.path);
  return location;
}

std::string CurrentSystemPath(const SettingsLocation& location, FileServices& fs) {
  if (location.host.empty()) return location.path;
  std::string path = fs.FromNativePath(location.host);
  return path.empty() ? location.host : path;
}

}  // namespace pikorem::cli
