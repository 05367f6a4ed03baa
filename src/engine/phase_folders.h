// What one copy phase knows of the folders it writes to: made or seen to
// exist ("known"), made or cleared of the stale temporary files of killed
// runs ("written"), and the folders whose leftovers could not be cleared yet.
// Asked from every copy's thread; forgotten when the phase ends.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace pikorem {

class FileServices;

class PhaseFolders {
 public:
  explicit PhaseFolders(FileServices& fs);
  PhaseFolders(const PhaseFolders&) = delete;
  PhaseFolders& operator=(const PhaseFolders&) = delete;

  // True the first time the phase writes to (or makes) `folder`.
  bool FirstWriteTo(const std::string& folder) LOCKS_EXCLUDED(mutex_);
  // Whether the phase has made `folder` or seen it exist; Remember tells it so
  // (`made`: by this phase, which counts as its first write).
  bool Known(const std::string& folder) LOCKS_EXCLUDED(mutex_);
  void Remember(const std::string& folder, bool made) LOCKS_EXCLUDED(mutex_);

  // Clears the leftovers of killed runs from `folder` before the first write
  // to it. A failure (no descriptors left, a folder that cannot be read) is
  // kept: a later write to the folder tries again, and so does the end of the
  // phase (ClearFailed).
  void ClearLeftovers(const std::string& folder) LOCKS_EXCLUDED(mutex_);
  // At the end of the phase: the folders that still cannot be cleared, in the
  // folders' order, each with the system's reason (a folder gone since holds
  // no leftovers). No copy runs meanwhile.
  std::vector<std::pair<std::string, std::string>> ClearFailed() LOCKS_EXCLUDED(mutex_);

 private:
  struct Facts {
    bool known = false;
    bool written = false;
  };
  using Map = std::unordered_map<std::string, Facts>;

  FileServices& fs_;
  Mutex mutex_;
  // No folder asked about last is kept beside it, shared by the threads: a
  // full backup of 100,000 files is no faster with one (the file system's
  // own locks take the time).
  Map folders_ GUARDED_BY(mutex_);
  std::set<std::string> uncleared_ GUARDED_BY(mutex_);
};

}  // namespace pikorem
