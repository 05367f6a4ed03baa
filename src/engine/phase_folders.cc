/*
 * Records facts about folders for the copy threads under one mutex, released during file system
 * calls so that a slow folder holds up no other thread. A failed clearing puts the folder in
 * uncleared_ and resets its written flag, so FirstWriteTo answers true again and ClearFailed has
 * it for a last try.
 */
#include "engine/phase_folders.h"

#include <string>

#include "support/file_services.h"

namespace pikorem {

bool PhaseFolders::FirstWriteTo(const std::string& folder) {
  MutexLock lock(mutex_);
  Facts& facts = folders_[folder];
  const bool first = !facts.written;
  facts.written = true;
  return first;
}

bool PhaseFolders::Known(const std::string& folder) {
  MutexLock lock(mutex_);
  const auto found = folders_.find(folder);
  return found != folders_.end() && found->second.known;
}

void PhaseFolders::Remember(const std::string& folder, bool made) {
  MutexLock lock(mutex_);
  Facts& facts = folders_[folder];
  facts.known = true;
  // Without `made` the flag stays as it is: a folder only seen to exist may still hold leftovers.
  if (made) facts.written = true;
}

PhaseFolders::PhaseFolders(FileServices& fs) : fs_(fs) {}

void PhaseFolders::ClearLeftovers(const std::string& folder) {
  const Status cleared = fs_.ClearStaleTemporaries(folder);
  MutexLock lock(mutex_);
  if (cleared.ok()) {
    uncleared_.erase(folder);
    return;
  }
  // The next write to the folder tries again, and the end of the copy phase.
  uncleared_.insert(folder);
  folders_[folder].written = false;
}

std::vector<std::pair<std::string, std::string>> PhaseFolders::ClearFailed() {
  std::set<std::string> failed;
  {
    MutexLock lock(mutex_);
    // Takes the whole set out at once, so the calls below run without the lock.
    failed.swap(uncleared_);
  }
  std::vector<std::pair<std::string, std::string>> still;
  for (const std::string& folder : failed) {
    const Status cleared = fs_.ClearStaleTemporaries(folder);
    if (!cleared.ok() && fs_.FolderExists(folder)) still.emplace_back(folder, cleared.message());
  }
  return still;
}

}  // namespace pikorem
