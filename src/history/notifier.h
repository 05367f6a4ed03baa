// What tells the user of a run's end when no window is in front of them: a
// desktop notification (Linux: org.freedesktop.Notifications on the session
// bus), a balloon of the notification area (Windows). One small interface;
// each system's implementation lives with the program that uses it.
#pragma once

#include "history/history_texts.h"

namespace pikorem {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows `notice`; false when there is nobody to show it (no bus, no
  // notification service). Never throws, never waits long.
  virtual bool Notify(const Notice& notice) = 0;
};

}  // namespace pikorem
