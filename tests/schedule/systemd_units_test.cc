#include "schedule/systemd_units.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "schedule/schedule_cases.h"

namespace pikorem {
namespace {

// Everything but the settings file, the calendar and the program is the same
// for every pair of units.
std::string Timer(const std::string& description, const std::string& calendars,
                  const std::string& name) {
  return "[Unit]\nDescription=Pikorem backup (" + description + ")\n\n[Timer]\n" + calendars +
         "Persistent=true\nRandomizedDelaySec=120\nUnit=" + name +
         ".service\n\n[Install]\nWantedBy=timers.target\n";
}

std::string Service(const std::string& description, const std::string& exec_start) {
  return "[Unit]\nDescription=Pikorem backup (" + description +
         ")\n\n[Service]\nType=oneshot\nExecStart=" + exec_start + "\n";
}

struct Case {
  Schedule schedule;
  UnitTarget target;
  std::string name;
  std::string timer;
  std::string service;
};

const Case kCases[] = {
    {ScheduleOn({0, 4}, 9, 5, false),
     {"/usr/bin/pikorem-cli", "/home/taro/.config/pikorem/Pikorem.Ini"},
     "pikorem-96c965f3abbbb075",
     Timer("/home/taro/.config/pikorem/Pikorem.Ini", "OnCalendar=Mon,Fri *-*-* 09:05:00\n",
           "pikorem-96c965f3abbbb075"),
     Service(
         "/home/taro/.config/pikorem/Pikorem.Ini",
         R"("/usr/bin/pikorem-cli" --scheduled --ini "/home/taro/.config/pikorem/Pikorem.Ini")")},
    // Daily with the drive's half-hourly question; names with blanks, '%',
    // '$', quotes and a backslash reach the program as they are.
    {ScheduleOn({0, 1, 2, 3, 4, 5, 6}, 21, 30, true),
     {"/opt/my tools/pikorem-cli", "/srv/100% \"$HOME\"\\x.Ini"},
     "pikorem-b4870c2e53cb7ccb",
     Timer(R"(/srv/100%% "$HOME"\x.Ini)",
           "OnCalendar=*-*-* 21:30:00\nOnCalendar=*-*-* *:00/30:00\n", "pikorem-b4870c2e53cb7ccb"),
     Service(R"(/srv/100%% "$HOME"\x.Ini)",
             R"("/opt/my tools/pikorem-cli" --scheduled --ini "/srv/100%% \"$$HOME\"\\x.Ini")")},
    {ScheduleOn({6}, 0, 0, false),
     {"/usr/bin/pikorem-cli", "/home/taro/Backup sets/photos.Ini"},
     "pikorem-1e21ce6fe55d1df2",
     Timer("/home/taro/Backup sets/photos.Ini", "OnCalendar=Sun *-*-* 00:00:00\n",
           "pikorem-1e21ce6fe55d1df2"),
     Service("/home/taro/Backup sets/photos.Ini",
             R"("/usr/bin/pikorem-cli" --scheduled --ini "/home/taro/Backup sets/photos.Ini")")},
};

TEST(SystemdUnits, ComparedInFull) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target.settings_file);
    const SystemdUnits units = MakeSystemdUnits(c.schedule, c.target);
    EXPECT_EQ(units.name, c.name);
    EXPECT_EQ(units.timer, c.timer);
    EXPECT_EQ(units.service, c.service);
  }
}

TEST(SystemdUnits, EachSettingsFileHasItsOwnName) {
  EXPECT_NE(SystemdUnitName("/home/taro/a.Ini"), SystemdUnitName("/home/taro/b.Ini"));
  EXPECT_NE(SystemdUnitName("/home/taro/a.Ini"), SystemdUnitName("/home/taro/A.Ini"));
  EXPECT_EQ(SystemdUnitName("/home/taro/a.Ini"), SystemdUnitName("/home/taro/a.Ini"));
}

#if !defined(_WIN32) && defined(PIKOREM_CLI_PATH)
// systemd's own reading of the units: every setting known and well formed,
// the program there (the built console runner).
TEST(SystemdUnits, SystemdAcceptsThem) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("pikorem-units-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       std::to_string(static_cast<long>(getpid())));
  std::filesystem::create_directories(folder / "runtime");
  std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target.settings_file);
    UnitTarget target = c.target;
    target.cli_path = PIKOREM_CLI_PATH;
    const SystemdUnits units = MakeSystemdUnits(c.schedule, target);
    std::ofstream(folder / (units.name + ".timer")) << units.timer;
    std::ofstream(folder / (units.name + ".service")) << units.service;
    // From "/": the test program's working folder may be one an earlier test removed.
    const std::string command = "cd / && XDG_RUNTIME_DIR='" + (folder / "runtime").string() +
                                "' systemd-analyze --user verify '" +
                                (folder / (units.name + ".timer")).string() + "' '" +
                                (folder / (units.name + ".service")).string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    EXPECT_EQ(pclose(pipe), 0) << said;
    // It warns without failing: a word it does not take is a fault too.
    EXPECT_EQ(said, "");
  }
  std::filesystem::remove_all(folder);
}
#endif

}  // namespace
}  // namespace pikorem
