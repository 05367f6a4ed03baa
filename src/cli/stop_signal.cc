#include "cli/stop_signal.h"

#include <cerrno>

#include "support/file_services.h"

namespace pikorem::cli {

volatile std::sig_atomic_t g_stop_requested = 0;

namespace {

void OnStopSignal(int sig) {
  // The interrupted code may be about to read errno.
  const int saved_errno = errno;
  if (g_stop_requested != 0) {
    // Second request: the program ends at once (the default action), and the
    // copies it is making leave nothing behind in the destination.
    RemoveTemporariesInHand();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  } else {
    g_stop_requested = 1;
#if defined(_WIN32)
    // The C runtime resets the handler before calling it; keep listening.
    std::signal(sig, OnStopSignal);
#endif
  }
  errno = saved_errno;
}

}  // namespace

void InstallStopSignals() {
#if defined(_WIN32)
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
#else
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Restart interrupted system calls: a copy in progress must not fail merely
  // because the user asked to stop; the run stops before the next file.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}

}  // namespace pikorem::cli
