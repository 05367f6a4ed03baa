#include "engine/task_group.h"

#include <utility>

#include "engine/worker_pool.h"

namespace pikorem {

void TaskGroup::Run(std::function<void()> task) {
  {
    MutexLock lock(mutex_);
    ++running_;
  }
  try {
    workers_.Submit([this, task = std::move(task)]() mutable {
      task();
      task = nullptr;  // what it holds goes while the group surely exists
      Ended();
    });
  } catch (...) {
    Ended();  // never queued
    throw;
  }
}

void TaskGroup::Ended() {
  // The last thing a task does with the group: the waiter may destroy it as
  // soon as the lock is released.
  MutexLock lock(mutex_);
  if (--running_ == 0) changed_.SignalAll();
}

void TaskGroup::Wait() {
  MutexLock lock(mutex_);
  while (running_ > 0) changed_.Wait(mutex_);
}

}  // namespace pikorem
