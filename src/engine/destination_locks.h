// The destination folders a run has tried to lock, and the locks it holds:
// taken for the run's destination before its search phase and for any other
// destination its copy phase writes to (the parameters dialog may name a new
// one during the run), all let go when the run ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/file_services.h"
#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace pikorem {

class DestinationLocks {
 public:
  explicit DestinationLocks(FileServices& fs) : fs_(fs) {}
  DestinationLocks(const DestinationLocks&) = delete;
  DestinationLocks& operator=(const DestinationLocks&) = delete;

  // kHeld (`held` receives the lock), kHeldElsewhere (another run holds it),
  // kMissing (no such folder: tried again once it is made, so not kept) or
  // kFailed (it cannot be locked; `failure` says why). Tried once per folder
  // and run; on any thread.
  enum class State { kHeld, kHeldElsewhere, kMissing, kFailed };
  State Lock(const std::string& folder, const HeldLock** held, Status* failure)
      LOCKS_EXCLUDED(mutex_);

  // Lets go of every lock (the run ends).
  void Release() LOCKS_EXCLUDED(mutex_);

 private:
  // A folder tried: a null lock when it was not taken (`held_elsewhere` says
  // whether another run has it, `failure` why it could not be taken otherwise).
  struct Tried {
    std::string folder;
    std::unique_ptr<HeldLock> lock;
    bool held_elsewhere = false;
    Status failure;
  };
  FileServices& fs_;
  // Held while a lock is tried too: two copies trying at once would take each
  // other for another run.
  Mutex mutex_;
  std::vector<Tried> tried_ GUARDED_BY(mutex_);
};

}  // namespace pikorem
