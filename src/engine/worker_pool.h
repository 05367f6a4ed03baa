// A fixed set of threads that run the file work a run hands out (reading
// folders, asking attributes, copying), so that the run's own thread keeps
// only the documented loop: statuses, pumps, stop tests and the lists.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace pikorem {

class WorkerPool {
 public:
  // Starts `threads` threads (at least one), with every signal blocked in them:
  // a signal sent to the process is handled by another thread.
  explicit WorkerPool(int threads);
  // Runs what is queued still, then joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `task`; tasks start in the order they were queued. A task must not
  // throw: what fails belongs in its result, for the run's thread to report.
  void Submit(std::function<void()> task) LOCKS_EXCLUDED(mutex_);

  int size() const { return static_cast<int>(threads_.size()); }

 private:
  void Work();
  // Lets the threads started so far end once the queue is empty, and joins them.
  void Close();

  Mutex mutex_;
  CondVar wake_;
  std::deque<std::function<void()>> queue_ GUARDED_BY(mutex_);
  bool closing_ GUARDED_BY(mutex_) = false;
  std::vector<std::thread> threads_;
};

// How many threads a run uses for its file work when nothing else is said:
// chosen by measurement (bench/README.md).
inline constexpr int kDefaultJobs = 8;
// More threads than this gain nothing and only cost memory.
inline constexpr int kMaxJobs = 64;

}  // namespace pikorem
