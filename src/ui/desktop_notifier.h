// The Qt window's notices for a run without a window in front of the user: a
// desktop notification through org.freedesktop.Notifications on the session
// bus (QtDBus). No bus, no service: nothing is shown, and nothing else
// happens.
#pragma once

#include "history/notifier.h"

namespace pikorem::ui {

class DesktopNotifier final : public Notifier {
 public:
  bool Notify(const Notice& notice) override;
};

}  // namespace pikorem::ui
