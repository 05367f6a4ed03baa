// The console runner's notices: a desktop notification through
// org.freedesktop.Notifications on the session bus (libdbus, so that the
// runner stays free of a toolkit); nothing on systems without one.
#pragma once

#include <memory>

#include "history/notifier.h"

namespace pikorem::cli {

// This system's notifier for a run without a window.
std::unique_ptr<Notifier> NewDesktopNotifier();

}  // namespace pikorem::cli
