/*
 * Builds the Task Scheduler XML of a schedule by joining strings, without an XML library. TaskXml
 * writes the document from top to bottom and calls the trigger helpers at their place inside the
 * Triggers element: the calendar trigger for every schedule, the logon and repeating triggers only
 * with on_drive. Paths and the user id pass through Escaped on the way in; fixed text and times do
 * not need it. Nothing is kept between calls, and the result depends only on the two arguments.
 */
#include "schedule/task_xml.h"

#include <cstdio>

namespace pikorem {

namespace {

// Indexed like Schedule::days, so the order here, Monday first, has to match the order of that
// array.
constexpr const char* kDayElements[kWeekdays] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                 "Friday", "Saturday", "Sunday"};

// Works in one pass over the input, so an '&' it has written is not escaped again: "R&D" becomes
// "R&amp;D". The bytes of UTF-8 multi-byte characters never equal one of the four cases and pass
// through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A boundary in local time without a zone: the task follows the clock's
// changes (daylight saving time) as the schedule's local time does.
std::string Boundary(int hour, int minute) {
  char text[32];
  // The remainders only bound the width, so that the text fits the buffer; they do not make a time
  // valid (25 stays 25). 9:05 gives "2000-01-01T09:05:00", a date long past, so the trigger is in
  // force at once.
  std::snprintf(text, sizeof text, "2000-01-01T%02d:%02d:00", hour % 100, minute % 100);
  return text;
}

std::string CalendarTrigger(const Schedule& schedule) {
  std::string xml = "    <CalendarTrigger>\n      <StartBoundary>" +
                    Boundary(schedule.hour, schedule.minute) +
                    "</StartBoundary>\n      <Enabled>true</Enabled>\n";
  if (schedule.daily()) {
    xml +=
        "      <ScheduleByDay>\n        <DaysInterval>1</DaysInterval>\n      </ScheduleByDay>\n";
  } else {
    xml += "      <ScheduleByWeek>\n        <DaysOfWeek>\n";
    for (int i = 0; i < kWeekdays; ++i) {
      // One element for each set day. The std::string is needed because two character pointers
      // cannot be added.
      if (schedule.days[i]) xml += std::string("          <") + kDayElements[i] + " />\n";
    }
    xml +=
        "        </DaysOfWeek>\n        <WeeksInterval>1</WeeksInterval>\n"
        "      </ScheduleByWeek>\n";
  }
  return xml + "    </CalendarTrigger>\n";
}

// The destination may come back at any moment: ask at logon and then every
// kDriveInterval; /auto ends at once, without a window, when nothing is due or
// the destination is missing.
std::string DriveTriggers(const TaskTarget& target) {
  std::string xml = "    <LogonTrigger>\n      <Enabled>true</Enabled>\n";
  // Without a UserId a logon trigger fires at the logon of any user.
  if (!target.user_id.empty()) xml += "      <UserId>" + Escaped(target.user_id) + "</UserId>\n";
  xml += "    </LogonTrigger>\n";
  // No Duration is given, so the repetition goes on without end. Counted from midnight, PT30M
  // falls on the hour and the half hour.
  xml += "    <TimeTrigger>\n      <Repetition>\n        <Interval>" + std::string(kDriveInterval) +
         "</Interval>\n        <StopAtDurationEnd>false</StopAtDurationEnd>\n"
         "      </Repetition>\n      <StartBoundary>" +
         Boundary(0, 0) + "</StartBoundary>\n      <Enabled>true</Enabled>\n    </TimeTrigger>\n";
  return xml;
}

}  // namespace

std::string TaskXml(const Schedule& schedule, const TaskTarget& target) {
  std::string folder = target.program_folder;
  // Keeps the join below from doubling the separator: 'C:\Tools\' gives 'C:\Tools\Pikorem.exe'.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
      "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
      "  <RegistrationInfo>\n"
      "    <Description>ピコレム: " +
      Escaped(target.settings_file) +
      "</Description>\n"
      "  </RegistrationInfo>\n"
      "  <Triggers>\n" +
      CalendarTrigger(schedule);
  if (schedule.on_drive) xml += DriveTriggers(target);
  // The Principal's id and the Context of Actions must stay the same text, as that ties the
  // command to this account and run level. IgnoreNew matters when triggers coincide, such as a
  // 10:00 schedule and the half-hourly one: the later start is dropped while the first still runs.
  xml +=
      "  </Triggers>\n"
      "  <Principals>\n"
      "    <Principal id=\"Author\">\n"
      "      <LogonType>InteractiveToken</LogonType>\n"
      "      <RunLevel>LeastPrivilege</RunLevel>\n"
      "    </Principal>\n"
      "  </Principals>\n"
      "  <Settings>\n"
      "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
      "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
      "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
      "    <StartWhenAvailable>true</StartWhenAvailable>\n"
      "    <RunOnlyIfNetworkAvailable>false</RunOnlyIfNetworkAvailable>\n"
      "    <RunOnlyIfIdle>false</RunOnlyIfIdle>\n"
      "    <WakeToRun>false</WakeToRun>\n"
      "    <AllowStartOnDemand>true</AllowStartOnDemand>\n"
      "    <Enabled>true</Enabled>\n"
      "    <Hidden>false</Hidden>\n"
      // A large backup may take longer than the default limit of three days.
      "    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
      "  </Settings>\n"
      "  <Actions Context=\"Author\">\n"
      "    <Exec>\n"
      "      <Command>" +
      Escaped(folder + "\\Pikorem.exe") +
      "</Command>\n"
      "      <Arguments>/auto</Arguments>\n"
      "      <WorkingDirectory>" +
      Escaped(folder) +
      "</WorkingDirectory>\n"
      "    </Exec>\n"
      "  </Actions>\n"
      "</Task>\n";
  return xml;
}

}  // namespace pikorem
