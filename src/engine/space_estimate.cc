#include "engine/space_estimate.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/backup_engine.h"
#include "engine/conflict_policy.h"
#include "engine/path_list.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/text.h"

namespace pikorem {

namespace {

// `folder` or its nearest parent that exists, named without a final '\'
// (but at a drive's root); empty when none does.
std::string ExistingFolder(FileServices& fs, std::string folder) {
  while (!folder.empty()) {
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    if (fs.FolderExists(folder)) return folder;
    const std::string parent = FolderOf(folder);
    if (parent.size() >= folder.size()) break;
    folder = parent;
  }
  return {};
}

// One volume's use as the copies go through the found list.
struct Volume {
  std::uint64_t id = 0;
  VolumeNeed need;
  std::int64_t total = 0;  // bytes added so far (less the old targets replaced)
  std::int64_t peak = 0;

  void New(std::uint64_t size) {
    total += static_cast<std::int64_t>(size);
    peak = std::max(peak, total);
  }
  void Replace(std::uint64_t size, std::int64_t old) {
    peak = std::max(peak, total + static_cast<std::int64_t>(size));
    total += static_cast<std::int64_t>(size) - old;
  }
};

}  // namespace

bool RoomAt(FileServices& fs, const std::string& folder, std::uint64_t& available,
            std::string* asked) {
  const std::string existing = ExistingFolder(fs, folder);
  if (existing.empty() || !fs.FreeSpace(existing, available).ok()) return false;
  if (asked != nullptr) *asked = existing;
  return true;
}

std::vector<VolumeNeed> EstimateByVolume(const BackupEngine& engine, FileServices& fs,
                                         const PathList& found, int policy,
                                         const std::string& destination,
                                         const std::function<bool()>& stop, bool* stopped) {
  if (stopped != nullptr) *stopped = false;
  std::deque<Volume> volumes;  // stays where it is as it grows
  // The type folders met so far and the volume each is on (few: one per
  // category); none for one whose room cannot be told.
  struct Root {
    std::string folder;
    Volume* volume;
  };
  std::vector<Root> roots;
  const std::string base = WithBackslash(destination);
  auto volume_of = [&](const std::string& source) -> Volume* {
    const std::string root = base + engine.GetTypeFolder(source);
    for (const Root& known : roots) {
      if (known.folder == root) return known.volume;
    }
    Volume* volume = nullptr;
    std::uint64_t available = 0;
    std::string asked;
    std::uint64_t id = 0, file_id = 0;
    if (RoomAt(fs, root, available, &asked) && fs.FolderIdentity(asked, id, file_id)) {
      for (Volume& v : volumes) {
        if (v.id == id) volume = &v;
      }
      if (volume == nullptr) {
        volume = &volumes.emplace_back();
        volume->id = id;
        volume->need.folder = asked;
        volume->need.available = available;
      }
    }
    roots.push_back({root, volume});
    return volume;
  };

  std::string dest;
  const std::size_t count = found.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (stop && stop()) {
      if (stopped != nullptr) *stopped = true;
      return {};
    }
    const std::uint64_t size = found.Size(k);
    // An empty file, a folder entry and a path that cannot be written add
    // nothing.
    if (size == 0 || found.Marked(k)) continue;
    const std::string source(found[k]);
    engine.NormalDestPathInto(source, dest);
    if (HasColonAfterDrive(dest)) continue;
    Volume* volume = volume_of(source);
    if (volume == nullptr) continue;
    // A target written over: its new size, or the difference to the old one.
    auto overwrite = [&] {
      const std::int64_t old = fs.FileSize(dest);
      if (old < 0) {
        volume->New(size);
      } else {
        volume->Replace(size, old);
      }
    };
    switch (policy) {
      case kDoNotCopy:
        if (!fs.FileExists(dest)) volume->New(size);
        break;
      case kOverwriteWhenNewer: {
        const std::int32_t dest_age = fs.FileAge(dest);
        const std::int32_t source_age = found.Age(k) != -1 ? found.Age(k) : fs.FileAge(source);
        if (dest_age != -1 && source_age != -1 && !NewerThan(source_age, dest_age)) break;
        overwrite();
        break;
      }
      case kOverwrite:
        overwrite();
        break;
      case kNumberedName:
        volume->New(size);
        break;
      default:
        break;
    }
  }
  std::vector<VolumeNeed> needs;
  for (Volume& volume : volumes) {
    volume.need.needed = static_cast<std::uint64_t>(std::max<std::int64_t>(volume.peak, 0));
    needs.push_back(volume.need);
  }
  return needs;
}

}  // namespace pikorem
