#include "engine/destination_locks.h"

#include <utility>

namespace pikorem {

DestinationLocks::State DestinationLocks::Lock(const std::string& folder, const HeldLock** held,
                                               Status* failure) {
  MutexLock guard(mutex_);
  auto answer = [&](const Tried& tried) {
    if (held != nullptr) *held = tried.lock.get();
    if (failure != nullptr) *failure = tried.failure;
    return tried.lock             ? State::kHeld
           : tried.held_elsewhere ? State::kHeldElsewhere
                                  : State::kFailed;
  };
  for (const Tried& tried : tried_) {
    if (tried.folder == folder) return answer(tried);
  }
  LockAttempt attempt = fs_.LockFolder(folder);
  if (!attempt.lock && !attempt.held_elsewhere && !fs_.FolderExists(folder)) {
    if (failure != nullptr) *failure = attempt.status;
    return State::kMissing;
  }
  tried_.push_back(
      {folder, std::move(attempt.lock), attempt.held_elsewhere, std::move(attempt.status)});
  return answer(tried_.back());
}

void DestinationLocks::Release() {
  MutexLock guard(mutex_);
  tried_.clear();
}

}  // namespace pikorem
