// Standard output of a large run is written in big blocks for speed, yet a line
// must never wait there for long: a reader (a log file watched with tail, a
// pipe into another program) sees each result within about a tenth of a second,
// and a run killed from outside leaves at most that much of its log unwritten.
// The engine gives no regular chance to flush (one copy of a large file can take
// minutes), so a helper thread flushes once the oldest unflushed line is due.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace pikorem::cli {

class OutputFlusher {
 public:
  // Flushes `out` whenever something was written and the last flush is at
  // least `interval` old. The stream's own lock keeps writing and flushing
  // from different threads apart.
  OutputFlusher(std::FILE* out, std::chrono::milliseconds interval);
  // Stops the helper thread. What is still buffered stays for the owner's
  // final flush, whose result tells whether the whole log was written.
  ~OutputFlusher();
  OutputFlusher(const OutputFlusher&) = delete;
  OutputFlusher& operator=(const OutputFlusher&) = delete;

  // Call after writing to the stream: that text is flushed when due.
  void Written();
  // Flushes now, on the caller's thread (a failure line must not wait).
  void FlushNow();

 private:
  using Clock = std::chrono::steady_clock;

  void Loop();

  std::FILE* const out_;
  const Clock::duration interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool pending_ = false;  // written since the last flush began
  bool stopping_ = false;
  Clock::time_point last_flush_{};
  std::thread thread_;
};

}  // namespace pikorem::cli
