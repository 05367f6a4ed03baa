// A fresh temporary folder for one test, with drive letters that lead into it,
// and the real file services set up for those letters. Fixture files are made
// and inspected through the host file system, named by their drive paths.
//
//   Sandbox box;                         // C: D: E: lead to <tmp>/c, <tmp>/d, <tmp>/e
//   box.WriteFile("C:\\Data\\a.jpg", "x");
//   box.fs().CopyFile("C:\\Data\\a.jpg", "E:\\a.jpg");
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "support/file_services.h"

namespace pikorem::testing {

class Sandbox {
 public:
  // Letters C, D and E each lead to an empty folder of their own; the settings
  // file "C:\Pikorem.Ini" maps them (section Drives, on POSIX) and fs() has
  // read it.
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  FileServices& fs() { return *fs_; }
  // The system path of the sandbox's settings file ('C:\Pikorem.Ini').
  std::string SettingsFile() const;
  // The host folder holding everything.
  const std::string& root() const { return root_; }

  // The host path of a drive path ('E:\x\y' -> '<tmp>/e/x/y').
  std::string Host(std::string_view path) const;

  // Creates the file (and its folders) with `data`; a `mtime` other than 0 sets
  // its last-write time (seconds since the epoch).
  void WriteFile(std::string_view path, std::string_view data, std::time_t mtime = 0) const;
  std::string ReadFile(std::string_view path) const;
  void MakeDir(std::string_view path) const;
  bool Exists(std::string_view path) const;
  std::time_t ModTime(std::string_view path) const;
  // Writes raw text to the settings file, replacing it, and lets fs() read it.
  void WriteSettings(std::string_view text);

 private:
  std::string root_;
  std::unique_ptr<FileServices> fs_;
};

// The drive path of host path `host` through Z:, which the drive map gives the
// host's root until a settings file says otherwise ('/srv/a' -> 'Z:\srv\a';
// POSIX).
inline std::string DrivePathOnZ(std::string_view host) {
  std::string path = "Z:";
  for (const char c : host) path.push_back(c == '/' ? '\\' : c);
  return path;
}

}  // namespace pikorem::testing
