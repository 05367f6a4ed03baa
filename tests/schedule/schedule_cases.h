// What the schedule's tests build their cases from: a schedule on some
// weekdays at a time, and a moment of local time under the zone in force.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>

#include "schedule/schedule.h"

namespace pikorem {

// A schedule on the weekdays `slots` (0 is the first of the settings' list)
// at `hour`:`minute`.
inline Schedule ScheduleOn(std::initializer_list<int> slots, int hour, int minute,
                           bool on_drive = false) {
  Schedule schedule;
  for (const int slot : slots) schedule.days[slot] = true;
  schedule.hour = hour;
  schedule.minute = minute;
  schedule.on_drive = on_drive;
  return schedule;
}

// A date and time as the C library takes it apart.
inline std::tm TimeParts(int year, int month, int day, int hour, int minute) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  return parts;
}

// Seconds since the epoch of a local date and time (the zone decides whether
// summer time is in force).
inline std::int64_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm parts = TimeParts(year, month, day, hour, minute);
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

}  // namespace pikorem
