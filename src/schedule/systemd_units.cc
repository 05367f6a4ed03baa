/*
 * Builds the text of a systemd timer and of the service it starts, without touching the disk or
 * the manager. MakeSystemdUnits names both after the settings file, puts the times into the timer
 * and the command line into the service. Paths are escaped on the way in, by NoSpecifiers for the
 * description and by Argument for the command.
 */
#include "schedule/systemd_units.h"

#include "schedule/schedule_name.h"

namespace pikorem {

namespace {

// systemd expands '%' specifiers in most settings.
std::string NoSpecifiers(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '%') out += '%';
    // A line break would end the setting and begin a new line of the unit, so it becomes a blank.
    if (c == '\n' || c == '\r') {
      out += ' ';
      continue;
    }
    out += c;
  }
  return out;
}

// One argument of ExecStart=, quoted so that blanks, quotes, backslashes,
// '%' and '$' reach the program as they are.
std::string Argument(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '%':
        out += "%%";
        break;
      // systemd replaces $NAME in ExecStart even within quotes; a doubled sign stands for one.
      case '$':
        out += "$$";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string OnCalendar(const Schedule& schedule) {
  // systemd reads the settings file's weekday list and time as they are.
  const ScheduleText text = FormatSchedule(schedule);
  // Monday and Wednesday at 7:05 give "Mon,Wed *-*-* 07:05:00". Needs at least one weekday: with
  // none, the rest would match every day. Install sends an empty schedule to Remove.
  return (schedule.daily() ? std::string() : text.days + " ") + "*-*-* " + text.time + ":00";
}

std::string SystemdUnitName(const std::string& settings_file) {
  return ScheduleName("pikorem-", settings_file, false);
}

SystemdUnits MakeSystemdUnits(const Schedule& schedule, const UnitTarget& target) {
  SystemdUnits units;
  units.name = SystemdUnitName(target.settings_file);
  const std::string description =
      "Description=Pikorem backup (" + NoSpecifiers(target.settings_file) + ")\n";
  units.timer = "[Unit]\n" + description +
                "\n[Timer]\n"
                "OnCalendar=" +
                OnCalendar(schedule) + "\n";
  // A second OnCalendar adds to the first: the service also starts on every hour and half hour,
  // and --scheduled lets the program decide whether a run is due.
  if (schedule.on_drive) units.timer += "OnCalendar=*-*-* *:00/30:00\n";
  // Persistent makes systemd catch up on a start missed while the timer was inactive, such as when
  // the computer was off.
  units.timer += "Persistent=true\nRandomizedDelaySec=" + std::to_string(kRandomizedDelaySeconds) +
                 "\nUnit=" + units.name +
                 ".service\n"
                 "\n[Install]\n"
                 "WantedBy=timers.target\n";
  units.service = "[Unit]\n" + description +
                  "\n[Service]\n"
                  "Type=oneshot\n"
                  "ExecStart=" +
                  Argument(target.cli_path) + " --scheduled --ini " +
                  Argument(target.settings_file) + "\n";
  return units;
}

}  // namespace pikorem
