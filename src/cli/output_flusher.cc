#include "cli/output_flusher.h"

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace pikorem::cli {

OutputFlusher::OutputFlusher(std::FILE* out, std::chrono::milliseconds interval)
    : out_(out), interval_(interval) {
#if defined(_WIN32)
  thread_ = std::thread(&OutputFlusher::Loop, this);
#else
  // The stop signals belong to the engine's thread: the helper starts with
  // every signal blocked, so a handler never runs in it.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    thread_ = std::thread(&OutputFlusher::Loop, this);
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
#endif
}

OutputFlusher::~OutputFlusher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void OutputFlusher::Written() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_) return;
    pending_ = true;
  }
  wake_.notify_one();
}

void OutputFlusher::FlushNow() {
  {
    // Marked before the flush: whatever is written after this point sets it
    // again, so nothing is left behind unflushed.
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = false;
    last_flush_ = Clock::now();
  }
  std::fflush(out_);
}

void OutputFlusher::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    // A line written long after the last flush goes out at once; the lines
    // that follow it closely are gathered for one interval and go out together.
    wake_.wait_until(lock, last_flush_ + interval_, [this] { return stopping_ || !pending_; });
    if (stopping_) return;
    if (!pending_) continue;  // the owner flushed meanwhile
    pending_ = false;
    lock.unlock();
    std::fflush(out_);
    lock.lock();
    last_flush_ = Clock::now();
  }
}

}  // namespace pikorem::cli
