// When a scheduled run is due. The schedule names local times; the clock is
// given (seconds since 1970-01-01 00:00 UTC) and turned into local time by the
// C library under the process's time zone (TZ), daylight saving time included.
//
// The rule: a run is due when the last scheduled time that has passed has no
// successful run (RunEnd::kDone, whatever started it) that started at or after
// it. So a machine that was off at one or several scheduled times runs once
// when it is next asked, and a failed, stopped or refused run leaves it due.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "history/run_record.h"
#include "schedule/schedule.h"

namespace pikorem {

// The local time `hour`:`minute` on the local date of `day` (seconds since
// 1970), as mktime settles it: a time that a change to daylight saving time
// skips is the moment that many minutes after the last one before the change
// (02:30 on a day that skips 02:00..03:00 is 03:30).
std::int64_t LocalTimeOn(std::int64_t day, int hour, int minute);

// The latest scheduled time at or before `now`; none for an empty schedule.
std::optional<std::int64_t> LastScheduledTime(const Schedule& schedule, std::int64_t now);

// The first scheduled time after `now`; none for an empty schedule.
std::optional<std::int64_t> NextScheduledTime(const Schedule& schedule, std::int64_t now);

enum class DueAnswer {
  kNoSchedule,  // no weekday: never due
  kDue,
  kDoneSince,   // a successful run started at or after the last scheduled time
  kInProgress,  // another run holds the destination: the one in hand decides
};

struct DueState {
  DueAnswer answer = DueAnswer::kNoSchedule;
  std::optional<std::int64_t> last_time;  // the last scheduled time that passed
  std::optional<std::int64_t> next_time;  // the next one
  std::optional<RunRecord> last_run;      // the newest record, if any
};

// Whether a run is due at `now`, from the history's records (any order).
// `run_in_progress`: another run is writing the destination at this moment.
DueState AskDue(const Schedule& schedule, std::span<const RunRecord> records, std::int64_t now,
                bool run_in_progress);

// `when` as local "YYYY-MM-DD HH:MM".
std::string LocalTimeText(std::int64_t when);

}  // namespace pikorem
