// Whether a run that the system's schedule started goes on: asked by the
// console runner (--scheduled) and by the windows (--auto, /auto) before
// anything is written or shown. Not due, no schedule, the destination missing
// (a drive not plugged in) or another run writing it: the run ends at once,
// quietly, and the next question decides again.
#pragma once

#include <cstdint>
#include <string>

#include "schedule/due.h"

namespace pikorem {

class FileServices;

enum class ScheduledVerdict {
  kRun,
  kNotDue,              // no schedule, or a successful run since the last time
  kDestinationMissing,  // it waits for the drive
  kInProgress,          // another run has the destination in hand
  kRefused,             // a value of the schedule cannot be read (an error)
};

struct ScheduledCheck {
  ScheduledVerdict verdict = ScheduledVerdict::kNotDue;
  std::string why;  // a line for the user (the program's language); empty for kRun
};

// For settings file `settings` (a system path, applied to `fs`) at `now`
// (seconds since 1970), with the runs of its history.
ScheduledCheck CheckScheduledRun(FileServices& fs, const std::string& settings, std::int64_t now);

// The due state of the settings file's schedule with its history, for a
// window or a listing that shows it; `reading` receives the schedule read.
DueState ScheduleStateOf(FileServices& fs, const std::string& settings, std::int64_t now,
                         ScheduleReading& reading);

}  // namespace pikorem
