/*
 * Compares the whole text TaskXml returns for a schedule with a document built here, rather than
 * looking for single elements in it. Each case pairs the input, a Schedule and a TaskTarget, with
 * the parts of the document that vary; Task() sets those parts into a fixed frame and the loop
 * tests the two strings for equality. Indentation, line ends and element order therefore count as
 * much as the values. ByWeek() writes the trigger of the weekday cases, while the daily case
 * spells its triggers out.
 */
#include "schedule/task_xml.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "schedule/schedule_cases.h"

namespace pikorem {
namespace {

// Everything but the triggers and the program's folder is the same for every task.
std::string Task(const std::string& description, const std::string& triggers,
                 const std::string& folder) {
  // The parts go in as they are, with nothing escaped here, so description and folder must already
  // be in XML form. triggers must end in a line break, because the closing tag after it starts a
  // line of its own.
  return R"(<?xml version="1.0" encoding="UTF-16"?>
<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">
  <RegistrationInfo>
    <Description>ピコレム: )" +
         description + R"(</Description>
  </RegistrationInfo>
  <Triggers>
)" + triggers +
         R"(  </Triggers>
  <Principals>
    <Principal id="Author">
      <LogonType>InteractiveToken</LogonType>
      <RunLevel>LeastPrivilege</RunLevel>
    </Principal>
  </Principals>
  <Settings>
    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>
    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>
    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>
    <StartWhenAvailable>true</StartWhenAvailable>
    <RunOnlyIfNetworkAvailable>false</RunOnlyIfNetworkAvailable>
    <RunOnlyIfIdle>false</RunOnlyIfIdle>
    <WakeToRun>false</WakeToRun>
    <AllowStartOnDemand>true</AllowStartOnDemand>
    <Enabled>true</Enabled>
    <Hidden>false</Hidden>
    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>
  </Settings>
  <Actions Context="Author">
    <Exec>
      <Command>)" +
         folder +
         R"(\Pikorem.exe</Command>
      <Arguments>/auto</Arguments>
      <WorkingDirectory>)" +
         folder + R"(</WorkingDirectory>
    </Exec>
  </Actions>
</Task>
)";
}

// The calendar trigger of a schedule on the weekdays `days`.
std::string ByWeek(const std::string& start, std::initializer_list<const char*> days) {
  // One line per day in the order given, so callers list the days in the order TaskXml writes
  // them.
  std::string elements;
  for (const char* day : days) elements += std::string("          <") + day + " />\n";
  return R"(    <CalendarTrigger>
      <StartBoundary>2000-01-01T)" +
         start + R"(</StartBoundary>
      <Enabled>true</Enabled>
      <ScheduleByWeek>
        <DaysOfWeek>
)" + elements +
         R"(        </DaysOfWeek>
        <WeeksInterval>1</WeeksInterval>
      </ScheduleByWeek>
    </CalendarTrigger>
)";
}

// schedule and target are the input; the strings are expected output and never reach TaskXml.
struct Case {
  Schedule schedule;
  TaskTarget target;
  std::string description, triggers, folder;
};

TEST(TaskXml, ComparedInFull) {
  // The user name is expected in the logon trigger alone, so it appears nowhere in the text of the
  // two cases that share this target.
  const TaskTarget tools = {"C:\\Tools\\Pikorem", "C:\\Tools\\Pikorem\\Pikorem.Ini", "PC\\taro"};
  // Days count from 0 for Monday: {0, 4} gives Monday and Friday. Hour and minute are padded to
  // two digits, so 9, 5 becomes 09:05:00. With all seven days the expected trigger is a daily one
  // instead of a list of weekdays.
  const Case cases[] = {
      {ScheduleOn({0, 4}, 9, 5, false), tools, "C:\\Tools\\Pikorem\\Pikorem.Ini",
       ByWeek("09:05:00", {"Monday", "Friday"}), "C:\\Tools\\Pikorem"},
      {ScheduleOn({2, 5, 6}, 0, 0, false), tools, "C:\\Tools\\Pikorem\\Pikorem.Ini",
       ByWeek("00:00:00", {"Wednesday", "Saturday", "Sunday"}), "C:\\Tools\\Pikorem"},
      // Daily, and asked again at logon and every half hour for the drive;
      // a folder with a final separator and a name XML must escape.
      {ScheduleOn({0, 1, 2, 3, 4, 5, 6}, 21, 30, true),
       {"D:\\R&D <Tools>\\", "D:\\R&D <Tools>\\Pikorem.Ini", "PC\\花子"},
       "D:\\R&amp;D &lt;Tools&gt;\\Pikorem.Ini",
       R"(    <CalendarTrigger>
      <StartBoundary>2000-01-01T21:30:00</StartBoundary>
      <Enabled>true</Enabled>
      <ScheduleByDay>
        <DaysInterval>1</DaysInterval>
      </ScheduleByDay>
    </CalendarTrigger>
    <LogonTrigger>
      <Enabled>true</Enabled>
      <UserId>PC\花子</UserId>
    </LogonTrigger>
    <TimeTrigger>
      <Repetition>
        <Interval>PT30M</Interval>
        <StopAtDurationEnd>false</StopAtDurationEnd>
      </Repetition>
      <StartBoundary>2000-01-01T00:00:00</StartBoundary>
      <Enabled>true</Enabled>
    </TimeTrigger>
)",
       "D:\\R&amp;D &lt;Tools&gt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(TaskXml(c.schedule, c.target), Task(c.description, c.triggers, c.folder));
  }
}

}  // namespace
}  // namespace pikorem
