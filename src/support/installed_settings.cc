/*
 * Chooses per-user folders for an installed program on POSIX systems, and answers with an empty
 * string when files stay where they are. Both lookups append the name to a base folder taken from
 * the environment or the home folder. The state lookup rebuilds the settings path and compares it
 * with the folder given, so both need the same name and environment to agree.
 */
#include "support/installed_settings.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/home_folder.h"
#endif

namespace pikorem {

#if defined(_WIN32)

std::string InstalledSettingsFolder(const std::string&, const std::string&, std::string_view) {
  return {};
}

std::string InstalledStateFolder(const std::string&, std::string_view) { return {}; }

#else

namespace {

// The root keeps its slash: "/a//" becomes "/a", but "//" becomes "/".
std::string WithoutFinalSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  // Device and inode match one folder reached through different spellings or links.
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  // A folder not yet created cannot be examined, so only the text decides.
  return WithoutFinalSlash(a) == WithoutFinalSlash(b);
}

// The same rule for $XDG_STATE_HOME, default ~/.local/state.
std::string StateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return WithoutFinalSlash(state);
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return WithoutFinalSlash(home) + (home == "/" ? ".local/state" : "/.local/state");
}

}  // namespace

std::string ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return WithoutFinalSlash(config);
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  // Home "/" gives "/.config", not "//.config".
  return WithoutFinalSlash(home) + (home == "/" ? ".config" : "/.config");
}

std::string InstalledSettingsFolder(const std::string& program_folder,
                                    const std::string& install_folder, std::string_view name) {
  // AT_EACCESS tests the effective user, as HomeFolder does; any failure, even a missing folder,
  // counts as installed.
  const bool installed = ::faccessat(AT_FDCWD, program_folder.c_str(), W_OK, AT_EACCESS) != 0 ||
                         (!install_folder.empty() && SameFolder(program_folder, install_folder));
  if (!installed) return {};
  const std::string config = ConfigHome();
  if (config.empty()) return {};
  return config + "/" + std::string(name);
}

std::string InstalledStateFolder(const std::string& settings_folder, std::string_view name) {
  const std::string config = ConfigHome();
  if (config.empty() || !SameFolder(settings_folder, config + "/" + std::string(name))) return {};
  const std::string state = StateHome();
  return state.empty() ? std::string() : state + "/" + std::string(name);
}

#endif

}  // namespace pikorem
