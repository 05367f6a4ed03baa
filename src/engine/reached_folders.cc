#include "engine/reached_folders.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "support/file_services.h"
#include "support/text.h"

namespace pikorem {

namespace {

std::atomic<std::uint64_t> phases{0};

}  // namespace

thread_local ReachedFolders::Current ReachedFolders::current_;

ReachedFolders::ReachedFolders(FileServices& fs) : fs_(fs), id_(++phases) {}

ReachedFolders::~ReachedFolders() = default;

ReachedFolders::ThreadFolders& ReachedFolders::Mine() {
  if (current_.phase == id_) return *current_.folders;
  auto folders = std::make_unique<ThreadFolders>();
  ThreadFolders* own = folders.get();
  {
    MutexLock lock(mutex_);
    threads_.push_back(std::move(folders));
  }
  current_ = {id_, own};
  return *own;
}

Status ReachedFolders::Find(const HeldLock& held, const std::string& target, bool afresh,
                            Found& found) {
  found = {};
  ThreadFolders& own = Mine();
  ++own.clock;
  // A folder held: the target's path starts with it, and no separator
  // follows. The one asked last first: mostly the same again.
  auto holds = [&](const Held& h) {
    return h.reached != nullptr && h.lock == &held && target.size() > h.folder.size() &&
           target.compare(0, h.folder.size(), h.folder) == 0 &&
           target.find_first_of("\\/", h.folder.size()) == std::string::npos;
  };
  Held* slot = nullptr;
  if (holds(own.held[own.last])) {
    slot = &own.held[own.last];
  } else {
    for (Held& h : own.held) {
      if (holds(h)) {
        slot = &h;
        break;
      }
    }
  }
  if (slot != nullptr && !afresh) {
    slot->used = own.clock;
    own.last = static_cast<std::size_t>(slot - own.held.data());
    found.folder = slot->reached.get();
    found.name_at = slot->folder.size();
    return {};
  }
  // The folder's path is the target's up to its last separator.
  found.name_at = LastDelimiter("\\:", target);
  found.fresh = true;
  if (slot == nullptr) {
    // The one asked least recently gives way.
    slot = &own.held[0];
    for (Held& h : own.held) {
      if (h.used < slot->used) slot = &h;
    }
  }
  slot->reached.reset();
  slot->folder.assign(target, 0, found.name_at);
  slot->lock = &held;
  slot->used = own.clock;
  own.last = static_cast<std::size_t>(slot - own.held.data());
  std::string& path = own.path;
  path.assign(slot->folder);
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  Status reached = fs_.ReachFolderBelow(held, path, slot->reached);
  if (!reached.ok()) {
    // Out of descriptors, it may be (each thread holds a few): this thread
    // lets go of the others it holds and tries once more.
    bool released = false;
    for (Held& h : own.held) {
      if (&h == slot || h.reached == nullptr) continue;
      h.reached.reset();
      h.folder.clear();
      released = true;
    }
    if (released) reached = fs_.ReachFolderBelow(held, path, slot->reached);
  }
  found.folder = slot->reached.get();
  return reached;
}

}  // namespace pikorem
