// The systemd user units of a schedule: a timer at the schedule's times that
// catches up a time missed while the machine was off (Persistent=true), and a
// service that runs the console runner with --scheduled on the settings file,
// which runs only when a run is due. With OnDrive the timer also asks every
// half hour, so that a destination that comes back is backed up within that
// time (the run ends at once when nothing is due or it is missing).
#pragma once

#include <string>

#include "schedule/schedule.h"

namespace pikorem {

struct UnitTarget {
  std::string cli_path;       // host path of pikorem-cli
  std::string settings_file;  // host path of the settings file
};

struct SystemdUnits {
  std::string name;  // without a suffix: name + ".timer", name + ".service"
  std::string timer;
  std::string service;
};

// At most this much later than the schedule's time, so that machines that
// wake together do not all start at one second.
inline constexpr int kRandomizedDelaySeconds = 120;

// The calendar of the timer for `schedule` ("Mon,Fri *-*-* 10:00:00").
std::string OnCalendar(const Schedule& schedule);

// The units for `schedule` (not empty), named by ScheduleName("pikorem-").
SystemdUnits MakeSystemdUnits(const Schedule& schedule, const UnitTarget& target);

// The units' name for the settings file (host path).
std::string SystemdUnitName(const std::string& settings_file);

}  // namespace pikorem
