// Ctrl+C (SIGINT) and SIGTERM ask a running backup to stop, as the window's stop
// command does: the handler only records the request, and the run monitor turns
// it into the stop flag the next time the engine asks.
#pragma once

#include <csignal>

namespace pikorem::cli {

// Set by the signal handler; read on every message pump, so it is a plain
// volatile flag rather than anything that needs a call.
extern volatile std::sig_atomic_t g_stop_requested;

inline bool StopRequested() { return g_stop_requested != 0; }

// Installs the handler for SIGINT and SIGTERM. A second signal while the first
// is still pending ends the program at once, so a copy that hangs (a file on a
// dead network mount) can still be interrupted.
void InstallStopSignals();

}  // namespace pikorem::cli
