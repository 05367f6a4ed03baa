// The clocks of the hand-built probes (uring_probe.cc, layout_probe.cc).
#pragma once

#include <sys/resource.h>

#include <chrono>

namespace probe {

// Processor time of the whole process so far (user + system), in seconds.
inline double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall time since `start`, in seconds.
inline double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace probe
