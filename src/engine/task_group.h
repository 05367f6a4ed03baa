// The tasks that one owner (a scan, a listing, a copy phase) gives to the
// worker pool, counted so that the owner outlives them: the group's destructor
// waits for the last one. The group's lock also guards what the tasks hand
// back to the owner, so that the owner waits on one condition variable for a
// result and for the end of the tasks alike.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace pikorem {

class WorkerPool;

class TaskGroup {
 public:
  explicit TaskGroup(WorkerPool& workers) : workers_(workers) {}
  // Waits for every task given.
  ~TaskGroup() { Wait(); }
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  // Gives `task` to the pool, counted until it returns; like any task of the
  // pool, it must not throw.
  void Run(std::function<void()> task) LOCKS_EXCLUDED(mutex_);

  // Waits until no task of the group runs or waits to run.
  void Wait() LOCKS_EXCLUDED(mutex_);

  // The lock of the group's count and of the owner's state that its tasks
  // change.
  Mutex& mutex() LOCK_RETURNED(mutex_) { return mutex_; }

  // Whether a task given has not returned yet.
  bool Busy() const EXCLUSIVE_LOCKS_REQUIRED(mutex_) { return running_ > 0; }

  // Wakes the owner after a task changed what the owner may wait for. Under
  // the lock: the owner (and the group with it) may be gone once it is released.
  void Changed() EXCLUSIVE_LOCKS_REQUIRED(mutex_) { changed_.SignalAll(); }

  // Waits for Changed or for the last task to return (or a spurious wake:
  // callers wait in a loop over their condition); the second form for no
  // longer than until `deadline`, false once that has passed.
  void WaitForChange() EXCLUSIVE_LOCKS_REQUIRED(mutex_) { changed_.Wait(mutex_); }
  bool WaitForChange(std::chrono::steady_clock::time_point deadline)
      EXCLUSIVE_LOCKS_REQUIRED(mutex_) {
    return changed_.WaitUntil(mutex_, deadline);
  }

 private:
  // Counts a task out, waking the owner after the last one.
  void Ended() LOCKS_EXCLUDED(mutex_);

  WorkerPool& workers_;
  Mutex mutex_;
  CondVar changed_;
  std::size_t running_ GUARDED_BY(mutex_) = 0;
};

}  // namespace pikorem
