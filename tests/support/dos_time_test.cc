#include "support/dos_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace pikorem {
namespace {

TEST(DosDateTime, PacksLocalCalendarTimes) {
  struct Case {
    int year, month, day, hour, minute, second;
    std::int32_t dos;
  };
  for (const Case& c : {
           Case{1980, 1, 1, 0, 0, 0, 0x00210000},
           Case{1980, 1, 1, 0, 0, 1, 0x00210000},  // two-second steps
           Case{2001, 9, 9, 1, 46, 40, 0x2B290DD4},
           Case{2043, 12, 31, 23, 59, 58, 0x7F9FBF7D},
           Case{2044, 1, 1, 0, 0, 0, static_cast<std::int32_t>(0x80210000u)},
           Case{2107, 12, 31, 23, 59, 59, static_cast<std::int32_t>(0xFF9FBF7Du)},
           Case{1979, 12, 31, 23, 59, 59, -1},
           Case{2108, 1, 1, 0, 0, 0, -1},
           Case{2000, 13, 1, 0, 0, 0, -1},
       }) {
    EXPECT_EQ(DosDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.dos)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// Sets TZ for one test and puts the old value back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (had_) {
      ::setenv("TZ", old_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

std::int32_t Reference(std::time_t t) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return -1;
  return DosDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec);
}

// The per-day cache must give what the time-zone rules give, also on the days
// of daylight-saving changes and in zones with odd offsets.
TEST(LocalDosClock, AgreesWithTheTimeZoneRules) {
  for (const char* zone : {"UTC0", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kathmandu", "Pacific/Chatham"}) {
    SCOPED_TRACE(zone);
    const TimeZone tz(zone);
    LocalDosClock clock;
    // Every 7 minutes 13 seconds through 2021 and 2022, and both ends of the DOS range.
    for (std::time_t t = 1'609'459'200; t < 1'672'531'200; t += 433) {
      ASSERT_EQ(clock.ToDos(t), Reference(t)) << t;
    }
    for (std::time_t t :
         {std::time_t{315'500'000}, std::time_t{315'600'000}, std::time_t{4'354'000'000},
          std::time_t{4'355'000'000}, std::time_t{0}, std::time_t{-86'400}}) {
      EXPECT_EQ(clock.ToDos(t), Reference(t)) << t;
    }
  }
}

// The workers of a run share one clock: threads filling and reading the same
// days at once (days 16,384 apart share a slot) still get the rules' answer.
TEST(LocalDosClock, OneClockServesManyThreads) {
  const TimeZone tz("Europe/Berlin");
  const LocalDosClock clock;
  constexpr std::time_t kSlotCycle = 16'384LL * 86'400;
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      for (std::time_t t = 1'600'000'000 + i * 977; t < 1'640'000'000; t += 3'907) {
        for (std::time_t u : {t, t - kSlotCycle}) {
          if (clock.ToDos(u) != Reference(u)) ++mismatches[static_cast<std::size_t>(i)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(LocalDosClock, TimesOutsideTheDosRangeAreMinusOne) {
  const TimeZone tz("UTC0");
  LocalDosClock clock;
  EXPECT_EQ(clock.ToDos(315'532'799), -1);  // 1979-12-31 23:59:59
  EXPECT_EQ(clock.ToDos(315'532'800), 0x00210000);
  EXPECT_EQ(clock.ToDos(4'354'819'199), static_cast<std::int32_t>(0xFF9FBF7Du));
  EXPECT_EQ(clock.ToDos(4'354'819'200), -1);  // 2108-01-01
  EXPECT_EQ(clock.ToDos(static_cast<std::time_t>(1) << 50), -1);
  EXPECT_EQ(clock.ToDos(-(static_cast<std::time_t>(1) << 50)), -1);
}

}  // namespace
}  // namespace pikorem
