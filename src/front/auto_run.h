// What the window programs do when the system's schedule starts them (--auto
// in the Qt window, /auto in the Win32 window): ask first whether a run is due
// and its destination there, and end at once, without a window, when not;
// otherwise open, run the saved settings as the start command does (recorded
// as the schedule's), and close when the run ended without a failure. With a
// failure, or a start that was refused, the window stays open on the failure.
#pragma once

#include <string>

namespace pikorem {
class FileServices;
}  // namespace pikorem

namespace pikorem::front {

class RunControl;

struct AutoStart {
  bool open = false;    // the window opens and runs
  int exit_status = 0;  // otherwise the program ends with this: 0, or 2 for a refused schedule
  std::string why;      // why not (the system's code page)
};

// Before any window: the settings file `settings` (a system path, applied to `fs`).
AutoStart AskAutoStart(FileServices& fs, const std::string& settings);

// After the run that `control` ran (`started`: Start() returned true, without
// an error): true when the window closes.
bool CloseAfterAutoRun(RunControl& control, bool started);

}  // namespace pikorem::front
