#include "engine/worker_pool.h"

#include <utility>

#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#endif

namespace pikorem {

WorkerPool::WorkerPool(int threads) {
  if (threads < 1) threads = 1;
  threads_.reserve(static_cast<std::size_t>(threads));
#if defined(_WIN32)
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
#else
  // Signals belong to the run's thread, whose handler sets the stop flag that
  // thread reads: a thread starts with its creator's mask, so the workers are
  // started with every signal blocked and a handler never runs on one.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    Close();
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
#endif
}

WorkerPool::~WorkerPool() { Close(); }

void WorkerPool::Close() {
  {
    MutexLock lock(mutex_);
    closing_ = true;
  }
  wake_.SignalAll();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Submit(std::function<void()> task) {
  {
    MutexLock lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.Signal();
}

void WorkerPool::Work() {
#ifdef __linux__
  // Named apart from the run's thread in top -H, perf and debuggers.
  pthread_setname_np(pthread_self(), "pikorem-worker");
#endif
  for (;;) {
    std::function<void()> task;
    {
      MutexLock lock(mutex_);
      while (!closing_ && queue_.empty()) wake_.Wait(mutex_);
      if (queue_.empty()) return;  // closing, and nothing left to run
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace pikorem
