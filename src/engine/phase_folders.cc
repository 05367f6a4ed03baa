#include "engine/phase_folders.h"

#include "support/file_services.h"

namespace pikorem {

const PhaseFolders::Facts* PhaseFolders::Last(const std::string& folder) const {
  const Map::value_type* last = last_.load(std::memory_order_acquire);
  return last != nullptr && last->first == folder ? &last->second : nullptr;
}

bool PhaseFolders::FirstWriteTo(const std::string& folder) {
  if (const Facts* last = Last(folder); last != nullptr && last->written) return false;
  MutexLock lock(mutex_);
  Map::value_type& entry = *folders_.try_emplace(folder).first;
  last_.store(&entry, std::memory_order_release);
  return !entry.second.written.exchange(true);
}

bool PhaseFolders::Known(const std::string& folder) {
  if (const Facts* last = Last(folder); last != nullptr && last->known) return true;
  MutexLock lock(mutex_);
  const auto found = folders_.find(folder);
  if (found == folders_.end()) return false;
  last_.store(&*found, std::memory_order_release);
  return found->second.known;
}

void PhaseFolders::Remember(const std::string& folder, bool made) {
  MutexLock lock(mutex_);
  Map::value_type& entry = *folders_.try_emplace(folder).first;
  entry.second.known = true;
  if (made) entry.second.written = true;
  last_.store(&entry, std::memory_order_release);
}

bool PhaseFolders::Reached(const std::string& folder) {
  if (const Facts* last = Last(folder); last != nullptr && last->reached) return true;
  MutexLock lock(mutex_);
  const auto found = folders_.find(folder);
  if (found == folders_.end()) return false;
  last_.store(&*found, std::memory_order_release);
  return found->second.reached;
}

void PhaseFolders::RememberReached(const std::string& folder) {
  MutexLock lock(mutex_);
  Map::value_type& entry = *folders_.try_emplace(folder).first;
  entry.second.reached = true;
  last_.store(&entry, std::memory_order_release);
}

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
