// What the POSIX drive map learns from the host besides C: and Z: and the
// settings file: the mounted removable volumes, which get letters as a USB
// stick does on Windows, and the resolved folders of letters whose folder is
// reached through a link.
#pragma once

#include <string>
#include <vector>

#include "support/drive_map.h"

namespace pikorem {

// Where the desktop mounts removable volumes for this user: /media/<user> and
// /run/media/<user>.
std::vector<std::string> RemovableMediaRoots();

// The volumes mounted directly in the folders `roots` (host folders): each
// sub-folder on another file system than its root, sorted by host path. A
// folder left behind by a volume that is no longer mounted is not one.
std::vector<std::string> MountedVolumes(const std::vector<std::string>& roots);

// Gives each of `volumes` that no letter leads to yet the first free letter
// from D: on, in the order given. Letters already mapped (by the defaults or
// the settings file's Drives section) are left as they are.
void AddVolumeLetters(DriveMap& map, const std::vector<std::string>& volumes);

// For each mapped letter whose folder resolves to another host folder (a link
// on the way, such as a home folder that is a link), lets that folder lead back
// to the letter as well, so that the working directory keeps its drive form.
void AddResolvedFolders(DriveMap& map);

// Both of the above for this host: the volumes under RemovableMediaRoots().
void AddHostDrives(DriveMap& map);

}  // namespace pikorem
