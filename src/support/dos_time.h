// Host times turned into the 32-bit DOS date-time the system compares and shows:
// date in the high word (year-1980, month, day), time in the low word (hours,
// minutes, seconds/2), both in local time.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

namespace pikorem {

// The DOS date-time of a local calendar time; -1 when the year lies outside
// 1980..2107 or a field is out of range.
std::int32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);

// Converts seconds since the epoch into local DOS date-times. A directory scan
// converts one time per entry, so the offset from UTC is remembered per day and
// the time-zone rules are consulted only for days not seen yet (and on every
// call for a day that holds a daylight-saving change).
class LocalDosClock {
 public:
  std::int32_t ToDos(std::time_t t);

 private:
  struct Day {
    long long day = LLONG_MIN;  // days since the epoch (UTC); LLONG_MIN: empty
    long offset = 0;            // seconds east of UTC for the whole day
    bool uniform = false;
  };
  // Room for the days of decades (made on the first call): the files of a tree
  // spread over many days, and asking the rules takes a lock that every
  // thread shares.
  static constexpr std::size_t kDays = 16384;
  std::vector<Day> days_;
};

}  // namespace pikorem
