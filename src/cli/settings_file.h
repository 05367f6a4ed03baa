// Which settings file the console runner loads: the one named with --ini, or
// the window program's.
#pragma once

#include <memory>
#include <string>

#include "cli/piped_settings.h"
#include "support/status.h"

namespace pikorem {
class FileServices;
}

namespace pikorem::cli {

struct SettingsLocation {
  std::string path;  // system path under the drive map in force when found
  std::string host;  // the same file as a host path; empty when it has none
  // Set when the named file was a FIFO or a pipe: the private copy that
  // `path` and `host` then name; it lives as long as the location.
  std::shared_ptr<TemporaryFile> copy;
};

// The file named with --ini: a drive path ('E:\Sets\Pikorem.Ini') or a host path
// (absolute, or relative to the working folder). A FIFO or a pipe is read once
// into a private copy (piped_settings.h). Fails with the message, leaving
// `location` unset, when the file does not exist or cannot be read.
Status LocateNamedSettings(const std::string& argument, FileServices& fs,
                           SettingsLocation& location);

// The settings file that the window program uses too (SettingsFilePath): it
// need not exist.
SettingsLocation DefaultSettings(FileServices& fs);

// The system path of the settings file under the drive map in force now. The
// file's own Drives section may have moved the letter it was found under, and
// it must still be the same file that is loaded and saved.
std::string CurrentSystemPath(const SettingsLocation& location, FileServices& fs);

}  // namespace pikorem::cli
