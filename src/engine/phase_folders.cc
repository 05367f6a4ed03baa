#include "engine/phase_folders.h"

#include <atomic>
#include <cstdint>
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
  if (made) facts.written = true;
}

namespace {

// The folder each thread found reached last (with its final '\'), and in
// which phase: asked for every entry of an unchanged rerun, by every worker
// at once, so that most questions take no lock (a worker does a batch of one
// folder's files).
struct LastReached {
  std::uint64_t phase = 0;
  std::string folder;

  void Set(std::uint64_t in, const std::string& reached) {
    phase = in;
    folder.assign(reached);
    if (folder.empty() || folder.back() != '\\') folder.push_back('\\');
  }
};
thread_local LastReached last_reached;

std::atomic<std::uint64_t> phases{0};

}  // namespace

PhaseFolders::PhaseFolders(FileServices& fs) : fs_(fs), id_(++phases) {}

bool PhaseFolders::ReachedFolderOf(const std::string& target) const {
  const std::string& last = last_reached.folder;
  return last_reached.phase == id_ && target.size() > last.size() &&
         target.compare(0, last.size(), last) == 0 &&
         target.find('\\', last.size()) == std::string::npos;
}

bool PhaseFolders::Reached(const std::string& folder) {
  {
    MutexLock lock(mutex_);
    const auto found = folders_.find(folder);
    if (found == folders_.end() || !found->second.reached) return false;
  }
  last_reached.Set(id_, folder);
  return true;
}

void PhaseFolders::RememberReached(const std::string& folder) {
  {
    MutexLock lock(mutex_);
    folders_[folder].reached = true;
  }
  last_reached.Set(id_, folder);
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
