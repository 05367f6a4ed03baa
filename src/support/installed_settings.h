// Where an installed program keeps a user's settings. A portable copy or a build
// tree keeps them beside the program; an installed program's folder is not the
// user's to write, so on POSIX systems the settings go to the user's
// configuration folder instead.
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// The host folder for the settings of the program in `program_folder` (a host
// folder): $XDG_CONFIG_HOME/<name>, or ~/.config/<name> when that variable is
// unset or not absolute, where the program is installed: this process may not
// write its folder, or it is `install_folder` (where the build installs the
// programs, which root may write but which is no place for a user's settings).
// Empty where the settings stay beside the program: a folder the user may
// write, a configuration folder that cannot be found, and always on Windows.
std::string InstalledSettingsFolder(const std::string& program_folder,
                                    const std::string& install_folder, std::string_view name);

// The host folder for what the installed programs keep between runs beside a
// settings file in folder `settings_folder` (a host folder): $XDG_STATE_HOME/
// <name>, or ~/.local/state/<name>, when `settings_folder` is the installed
// programs' configuration folder (InstalledSettingsFolder's answer for them);
// empty for any other folder (then it is kept beside the settings), and
// always on Windows.
std::string InstalledStateFolder(const std::string& settings_folder, std::string_view name);

#if !defined(_WIN32)
// The user's configuration folder by the XDG base directory rule:
// $XDG_CONFIG_HOME where it is absolute, else ~/.config; empty when there is
// no home folder.
std::string ConfigHome();
#endif

}  // namespace pikorem
