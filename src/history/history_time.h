// The times of the history: seconds since 1970-01-01 00:00 UTC, written in the
// history file as UTC ("2027-01-03T19:30:05Z"), shown to the user and used in
// the kept logs' names in local time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pikorem {

// The current time.
std::int64_t NowSeconds();

// "2027-01-03T19:30:05Z"; and back (nothing for another form).
std::string UtcStamp(std::int64_t seconds);
std::optional<std::int64_t> ParseUtcStamp(std::string_view stamp);

// A moment's local date and time.
struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime ToLocal(std::int64_t seconds);

// "2027/01/03 19:30" in local time.
std::string LocalDateTime(std::int64_t seconds);

}  // namespace pikorem
