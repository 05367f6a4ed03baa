// The drive map of the POSIX build: every drive letter leads to a host folder,
// so the system's drive paths ('C:\My Documents') name host paths
// ('/home/me/My Documents') and host paths have a drive form again.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pikorem {

// The settings file's section that adds or replaces letters: one key per
// letter, its host folder (params/settings_table.h lists every key).
inline constexpr char kDrivesSection[] = "Drives";

class DriveMap {
 public:
  // An empty map; see Defaults().
  DriveMap() = default;

  // C: is the user's home folder (when it is known), Z: is '/'.
  static DriveMap Defaults();

  // Maps `letter` (either case) to `host_folder`, an absolute host path without
  // a '\'; a final '/' is dropped. False, and no change, for anything else.
  bool Set(char letter, std::string_view host_folder);

  // The host folder of `letter` (either case); empty when unmapped.
  const std::string& Folder(char letter) const;

  // Lets `host_folder` (as for Set) lead back to the mapped `letter` too, in
  // FromHost: the resolved form of a letter's folder that is reached through a
  // link, which is what the working directory reports. Set drops it again.
  bool AddResolvedFolder(char letter, std::string_view host_folder);

  // The mapped letters in order, upper case ("CZ").
  std::string Letters() const;

  // The host path of the system path `path`; empty when it has none (a network
  // path, an unmapped letter, an empty path, one that starts with a single
  // '\', which needs the current drive, and a drive or relative path holding a
  // ':' after its drive). A drive path is read with '\' and '/' as
  // separators, "." and ".." resolved by name and never above the drive's root;
  // a final separator stays. A path starting with '/' is a host path as it
  // stands, '\' read as '/'. Any other path stays relative. `last_name`, when
  // given, receives the path's last name (empty at a drive root).
  std::string ToHost(std::string_view path, std::string* last_name = nullptr) const;

  // ToHost into `host` (its capacity is reused, so a caller converting path
  // after path allocates nothing). `last_name`, when given, views the last name
  // inside `host`; it stays valid until `host` changes.
  void ToHost(std::string_view path, std::string& host, std::string_view* last_name) const;

  // The drive path of the absolute host path `host` under the longest mapped
  // folder holding it ('C:\' for the folder itself); empty when no folder holds
  // it or a name in it holds a '\' or a ':', which the drive form cannot express.
  std::string FromHost(std::string_view host) const;

 private:
  std::array<std::string, 26> folders_{};
  std::array<std::string, 26> resolved_{};  // AddResolvedFolder; empty for none
};

}  // namespace pikorem
