// The destination folders a copy phase asks about (is a target there, how
// old is it), reached as the writes reach them, no link on the way, and held
// open by each thread while it works on their entries: the found list names
// a folder's files one after another (each category's target folder in
// turn), so a thread reaches each folder once for them, and asks every
// target's question of the folder it holds, one name, instead of walking
// the whole path again. A link put in a held folder's place is never
// followed; a folder moved away meanwhile goes on answering until the thread
// has gone on to other folders.
//
// Each thread keeps a few folders of its own (no lock on the way of a
// question); they are all closed with the phase.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/mutex.h"
#include "support/status.h"
#include "support/thread_annotations.h"

namespace pikorem {

class FileServices;
class HeldLock;
class ReachedFolder;

class ReachedFolders {
 public:
  explicit ReachedFolders(FileServices& fs);
  ~ReachedFolders();
  ReachedFolders(const ReachedFolders&) = delete;
  ReachedFolders& operator=(const ReachedFolders&) = delete;

  struct Found {
    // Null when the folder or one on the way is missing (nothing is held
    // then: the next question reaches it again).
    const ReachedFolder* folder = nullptr;
    std::size_t name_at = 0;  // where the target's name starts in its path
    bool fresh = false;       // reached by this call
  };
  // The folder of `target` (a drive path below the folder `held` locks), as
  // this thread holds it or reaches it now. Fails as a write would for a link
  // on the way. With `afresh`, reached again whatever this thread holds: for
  // an answer that would let a copy replace what is there.
  Status Find(const HeldLock& held, const std::string& target, bool afresh, Found& found);

 private:
  // How many folders a thread holds: one for most categories' target folder
  // of the source folder being copied. Few, as each is a descriptor: with the
  // most workers a run allows, what they hold and what their copies open stay
  // well below the usual limit of 1024 a process.
  static constexpr std::size_t kHeld = 8;

  struct Held {
    const HeldLock* lock = nullptr;
    std::string folder;  // with its final '\'
    std::unique_ptr<ReachedFolder> reached;
    std::uint64_t used = 0;  // when last asked, for the one to let go
  };
  struct ThreadFolders {
    std::array<Held, kHeld> held;
    std::size_t last = 0;  // the one asked last
    std::uint64_t clock = 0;
    std::string path;  // room for a folder's path, kept for its capacity
  };

  // The calling thread's folders in this phase.
  ThreadFolders& Mine() LOCKS_EXCLUDED(mutex_);
  // The folders the calling thread holds, and in which phase (its id): a
  // phase ends only after its threads are done with it, and no id comes twice.
  struct Current {
    std::uint64_t phase = 0;
    ThreadFolders* folders = nullptr;
  };
  static thread_local Current current_;

  FileServices& fs_;
  const std::uint64_t id_;  // this phase among all, for the threads' own pointers
  Mutex mutex_;
  std::vector<std::unique_ptr<ThreadFolders>> threads_ GUARDED_BY(mutex_);
};

}  // namespace pikorem
