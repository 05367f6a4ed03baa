// Host times turned into the 32-bit DOS date-time the system compares and shows:
// date in the high word (year-1980, month, day), time in the low word (hours,
// minutes, seconds/2), both in local time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>

namespace pikorem {

// The DOS date-time of a local calendar time; -1 when the year lies outside
// 1980..2107 or a field is out of range.
std::int32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);

// Converts seconds since the epoch into local DOS date-times. A directory scan
// converts one time per entry, so the offset from UTC is remembered per day and
// the time-zone rules are consulted only for days not seen yet (and on every
// call for a day that holds a daylight-saving change). Safe to call from any
// number of threads at once: the workers of a run share one clock, so a day
// asked about by one of them is known to all.
class LocalDosClock {
 public:
  LocalDosClock();
  std::int32_t ToDos(std::time_t t) const;

 private:
  // Room for the days of decades: the files of a tree spread over many days,
  // and asking the rules takes a lock that every thread shares. Each slot holds
  // one day in one word (day, offset, whether the offset holds all day), so a
  // reader sees a whole day or none, without a lock.
  static constexpr std::size_t kDays = 16384;
  std::unique_ptr<std::atomic<std::uint64_t>[]> days_;
};

}  // namespace pikorem
