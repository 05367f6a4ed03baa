// Which settings file the two programs share.
#include <string_view>

#include "build_config.h"
#include "params/params.h"
#include "support/file_services.h"
#include "support/installed_settings.h"
#include "support/text.h"

namespace pikorem {

namespace {

constexpr std::string_view kRunnerName = "PIKOREM-CLI";  // upper case, without extension
constexpr char kWindowName[] = "Pikorem";
constexpr char kSettingsName[] = "Pikorem.Ini";
constexpr char kConfigFolderName[] = "pikorem";

// Case and extension are dropped first, so "pikorem-cli" and "Pikorem-CLI.exe" both match.
bool IsRunner(const std::string& file_name) {
  return AsciiUpper(SwapExt(file_name, "")) == kRunnerName;
}

}  // namespace

std::string SettingsFilePath(FileServices& fs) {
  return SettingsFilePathFor(fs, fs.ExecutablePath());
}

std::string SettingsFilePathFor(FileServices& fs, const std::string& executable_path) {
  const std::string folder = FolderOf(executable_path);
  // Cutting by length needs FolderOf to return a leading part of the path with its separator,
  // since the next step joins a name straight onto it.
  const std::string name = executable_path.substr(folder.size());
  // A program renamed to "Copy.exe" gets "Copy.Ini"; only the runner's name is replaced.
  const std::string beside = SettingsFileFor(folder + (IsRunner(name) ? kWindowName : name));
  const std::string config =
      InstalledSettingsFolder(fs.ToNativePath(folder), PIKOREM_INSTALL_BINDIR, kConfigFolderName);
  if (config.empty()) return beside;
  // The configuration folder is a host path; when it has no system form, the file beside the
  // program serves instead.
  const std::string path = fs.FromNativePath(config + "/" + kSettingsName);
  return path.empty() ? beside : path;
}

std::string ApplySettingsFile(FileServices& fs, const std::string& settings_file) {
  // Must come before ApplySettings: afterwards the same drive letter may lead to another host
  // folder.
  const std::string host = fs.ToNativePath(settings_file);
  fs.ApplySettings(settings_file);
  if (host.empty()) return settings_file;
  const std::string path = fs.FromNativePath(host);
  return path.empty() ? settings_file : path;
}

}  // namespace pikorem
