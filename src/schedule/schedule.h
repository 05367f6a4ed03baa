// The schedule of a settings file (section Schedule): on which weekdays and at
// what local time the system starts a run, and whether it also runs when the
// destination comes back. Read strictly: a value that is missing or cannot be
// read is no schedule at all, and says which value it refused and why, so that
// a typing error never turns into runs at a time the user did not choose.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "support/status.h"

namespace pikorem {

class FileServices;

// Weekday slots, Monday first, as the settings file lists them.
inline constexpr int kWeekdays = 7;

struct Schedule {
  std::array<bool, kWeekdays> days{};  // Monday .. Sunday
  int hour = 0;                        // 0..23, local time
  int minute = 0;                      // 0..59
  bool on_drive = false;               // also when the destination comes back

  bool daily() const;
  bool empty() const;  // no weekday: no timed runs, nothing for the system to hold
  bool operator==(const Schedule&) const = default;
};

// The three values as the settings file holds them.
struct ScheduleText {
  std::string days;
  std::string time;
  std::string on_drive;
};

// What a settings file's schedule reads as: `schedule` when every value could
// be read (empty() when Days is empty or absent: no timed runs); otherwise no
// schedule, and `refused` names the value and the reason (in the program's
// language, the system's code page).
struct ScheduleReading {
  std::optional<Schedule> schedule;
  std::string refused;
};

// Reads the three values; a missing value is given as nullopt. Days missing
// or empty: no timed runs (the other two are not needed then). OnDrive missing
// reads as Off: it only adds runs.
ScheduleReading ParseSchedule(const std::optional<std::string>& days,
                              const std::optional<std::string>& time,
                              const std::optional<std::string>& on_drive);

// The values of `settings_file`'s section Schedule, read with ParseSchedule.
ScheduleReading ReadSchedule(FileServices& fs, const std::string& settings_file);

// The text form of `schedule`: Days "Daily" for all seven days, else the list
// in weekday order; Time "HH:MM"; OnDrive "On"/"Off".
ScheduleText FormatSchedule(const Schedule& schedule);

// Writes `schedule` into the settings file's section Schedule; fails with
// "<file> に書き込めません" and the system's reason at the first failed key.
Status WriteSchedule(FileServices& fs, const std::string& settings_file, const Schedule& schedule);

}  // namespace pikorem
