/*
 * Checks the schedule's settings in three steps: parsing the Days, Time and OnDrive texts,
 * formatting a schedule back into them, and carrying both through a settings file. A reading holds
 * either a schedule or a refusal text, so the tests look at both sides. The parsing and formatting
 * cases work on plain strings; the last two tests write to a sandbox's file system.
 */
#include "schedule/schedule.h"

#include <gtest/gtest.h>
#include "schedule/schedule_cases.h"

#include <optional>
#include <string>

#include "common/sandbox.h"

namespace pikorem {
namespace {

using Text = std::optional<std::string>;
// A key absent from the file, as distinct from one present with an empty value.
constexpr std::nullopt_t kMissing = std::nullopt;

// One accepted input: the three texts as read, and the schedule they must give.
struct Readable {
  Text days, time, on_drive;
  Schedule expected;
};

TEST(ScheduleSettings, ReadsEveryWellFormedValue) {
  const Readable cases[] = {
      {kMissing, kMissing, kMissing, Schedule()},
      {"", "25:00", "maybe", Schedule()},  // no timed runs: the rest is not asked
      {"Daily", "10:00", "Off", ScheduleOn({0, 1, 2, 3, 4, 5, 6}, 10, 0)},
      {"Mon,Tue,Wed,Thu,Fri,Sat,Sun", "23:59", "On",
       ScheduleOn({0, 1, 2, 3, 4, 5, 6}, 23, 59, true)},
      {"Mon, Fri", "7:05", "On", ScheduleOn({0, 4}, 7, 5, true)},
      {"Sun,Sat", "00:00", kMissing, ScheduleOn({5, 6}, 0, 0)},
  };
  for (const Readable& c : cases) {
    SCOPED_TRACE(c.days.value_or("(missing)") + " " + c.time.value_or("(missing)"));
    // Missing or empty days give the default schedule without a refusal, even beside a time of
    // 25:00. A missing OnDrive reads as off.
    const ScheduleReading reading = ParseSchedule(c.days, c.time, c.on_drive);
    EXPECT_EQ(reading.refused, "");
    // Stops the test here, since the next line dereferences the optional.
    ASSERT_TRUE(reading.schedule);
    EXPECT_EQ(*reading.schedule, c.expected);
  }
}

// One refused input; a single bad value is enough to lose the whole schedule.
struct Refused {
  Text days, time, on_drive;
  const char* names;  // the value named in the refusal
};

TEST(ScheduleSettings, RefusesAMalformedValueAndNamesIt) {
  const Refused cases[] = {
      {"Mon,Tue", "25:00", "Off", "Time=25:00"},
      {"Mon", "10:60", "Off", "Time=10:60"},
      {"Mon", "1000", "Off", "Time=1000"},
      {"Mon", "10:5", "Off", "Time=10:5"},
      {"Mon", "-1:00", "Off", "Time=-1:00"},
      {"Mon", kMissing, "Off", "Time="},
      {"Mon", "", "Off", "Time="},
      {"Mon,Funday", "10:00", "Off", "Funday"},
      {"mon", "10:00", "Off", "Days=mon"},
      {"daily", "10:00", "Off", "Days=daily"},
      {"Mon,Mon", "10:00", "Off", "Days=Mon,Mon"},
      {"Mon,,Tue", "10:00", "Off", "Days=Mon,,Tue"},
      {"Mon,", "10:00", "Off", "Days=Mon,"},
      {"Mon", "10:00", "yes", "OnDrive=yes"},
      {"Mon", "10:00", "on", "OnDrive=on"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.names);
    const ScheduleReading reading = ParseSchedule(c.days, c.time, c.on_drive);
    EXPECT_FALSE(reading.schedule);
    // Searches for the fragment only, so the wording around it may change.
    EXPECT_NE(reading.refused.find(c.names), std::string::npos) << reading.refused;
  }
}

TEST(ScheduleSettings, FormatsAsTheFileHoldsIt) {
  // The hour is padded on writing (6 becomes 06), though reading also takes 7:05.
  const ScheduleText daily = FormatSchedule(ScheduleOn({0, 1, 2, 3, 4, 5, 6}, 6, 30, true));
  EXPECT_EQ(daily.days, "Daily");
  EXPECT_EQ(daily.time, "06:30");
  EXPECT_EQ(daily.on_drive, "On");
  // Slots given as 6, 0, 2 come out in weekday order, because each only sets its own flag in the
  // schedule.
  const ScheduleText some = FormatSchedule(ScheduleOn({6, 0, 2}, 18, 0));
  EXPECT_EQ(some.days, "Mon,Wed,Sun");
  EXPECT_EQ(some.time, "18:00");
  EXPECT_EQ(some.on_drive, "Off");
}

TEST(ScheduleSettings, SurvivesTheSettingsFileAndKeepsTheRest) {
  testing::Sandbox box;
  box.WriteFile("D:\\Pikorem.Ini", "[Dest]\nDir=E:\\\n[Schedule]\nDays=Mon\nTime=25:00\n");
  const ScheduleReading refused = ReadSchedule(box.fs(), "D:\\Pikorem.Ini");
  EXPECT_FALSE(refused.schedule);
  EXPECT_NE(refused.refused.find("Time=25:00"), std::string::npos);

  // Differs from the old file in days and time, and adds the OnDrive key it lacked, so a leftover
  // value would show in the full comparison below.
  const Schedule schedule = ScheduleOn({1, 3}, 21, 15, true);
  ASSERT_TRUE(WriteSchedule(box.fs(), "D:\\Pikorem.Ini", schedule).ok());
  const ScheduleReading reading = ReadSchedule(box.fs(), "D:\\Pikorem.Ini");
  ASSERT_TRUE(reading.schedule) << reading.refused;
  EXPECT_EQ(*reading.schedule, schedule);
  EXPECT_EQ(box.fs().ReadProfileString("D:\\Pikorem.Ini", "Dest", "Dir", ""), "E:\\");
  // Line ends are the platform's.
  std::string file = box.ReadFile("D:\\Pikorem.Ini");
  // With carriage returns dropped, one expected text fits both kinds of line end.
  std::erase(file, '\r');
  EXPECT_EQ(file, "[Dest]\nDir=E:\\\n[Schedule]\nDays=Tue,Thu\nTime=21:15\nOnDrive=On\n");
}

TEST(ScheduleSettings, AFailedWriteNamesTheFile) {
  testing::Sandbox box;
  box.MakeDir("D:\\Taken");
  // A folder stands where the settings file would be.
  const Status status = WriteSchedule(box.fs(), "D:\\Taken", ScheduleOn({0}, 1, 0));
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("D:\\Taken"), std::string::npos) << status.message();
}

}  // namespace
}  // namespace pikorem
