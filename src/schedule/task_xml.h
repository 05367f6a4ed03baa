// The Task Scheduler's definition of a schedule: the XML that
// ITaskFolder::RegisterTask takes. A per-user task that needs no
// administrator's rights (an interactive token), that runs a missed time at
// the next chance, on battery too, never twice at once, and that starts the
// window program with /auto, which runs only when a run is due.
#pragma once

#include <string>

#include "schedule/schedule.h"

namespace pikorem {

struct TaskTarget {
  std::string program_folder;  // the folder of Pikorem.exe ('C:\Tools\Pikorem')
  std::string settings_file;   // shown in the description
  std::string user_id;         // 'MACHINE\user': whose logon starts a run (OnDrive)
};

// How often a task with OnDrive asks whether a run is due and the destination
// is there: a destination that comes back is backed up within this time.
inline constexpr char kDriveInterval[] = "PT30M";

// The task's XML (UTF-8 here; it declares UTF-16, the form RegisterTask is
// given). `schedule` must not be empty.
std::string TaskXml(const Schedule& schedule, const TaskTarget& target);

}  // namespace pikorem
