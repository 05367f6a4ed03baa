// What a copy phase will write to each volume of the destination, worked out
// from the found list (with the sizes its search read) and the policy before
// anything is copied, and the room the user has there:
// - do not copy: the targets that are not there yet;
// - overwrite when newer: those and the targets the source is newer than;
// - overwrite: every target's new size less its old one's;
// - numbered name: every size (a numbered copy is a new file).
// A replacement needs its new size free at once (the old file stays until the
// rename), so the need is the highest the volume's use climbs in the found
// list's order, not only where it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pikorem {

class BackupEngine;
class FileServices;
class PathList;

// The room the user may use on the volume of `folder`, asked of the folder or,
// when it is missing, of its nearest parent that exists (`asked` receives
// which). False when it cannot be told.
bool RoomAt(FileServices& fs, const std::string& folder, std::uint64_t& available,
            std::string* asked = nullptr);

struct VolumeNeed {
  std::string folder;  // the first folder of the destination on the volume
  std::uint64_t needed = 0;
  std::uint64_t available = 0;
};

// The need of copying `found` under `policy` into `destination`, per volume
// (a type folder may be a volume of its own), as the file system is now:
// asks each target that a copy would write. `engine` maps the targets.
// Volumes whose room cannot be told are left out. `stop`, where given, is
// asked before each entry (a pass over a long list takes a while): when it
// says so, the pass ends there, with `stopped` set and no needs.
std::vector<VolumeNeed> EstimateByVolume(const BackupEngine& engine, FileServices& fs,
                                         const PathList& found, int policy,
                                         const std::string& destination,
                                         const std::function<bool()>& stop = {},
                                         bool* stopped = nullptr);

}  // namespace pikorem
