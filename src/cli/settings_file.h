// The settings file named with --ini. Without it the console runner loads the
// window program's (SettingsFilePath, params.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/piped_settings.h"
#include "support/status.h"

namespace pikorem {
class FileServices;
}

namespace pikorem::cli {

struct SettingsLocation {
  std::string path;  // system path under the drive map in force when found
  // Set when the named file was a FIFO or a pipe: the private copy that `path`
  // then names; it lives as long as the location.
  std::shared_ptr<TemporaryFile> copy;
};

// The file named with --ini: a drive path ('E:\Sets\Pikorem.Ini') or a host path
// (absolute, or relative to the working folder). A FIFO or a pipe is read once
// into a private copy (piped_settings.h). Fails with the message, leaving
// `location` unset, when the file does not exist or cannot be read.
Status LocateNamedSettings(const std::string& argument, FileServices& fs,
                           SettingsLocation& location);

// The file of --ini (`ini`, as LocateNamedSettings finds it), or without it
// the window program's.
Status LocateSettings(const std::optional<std::string>& ini, FileServices& fs,
                      SettingsLocation& location);

}  // namespace pikorem::cli
