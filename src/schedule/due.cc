#include "schedule/due.h"

#include <cstdio>
#include <ctime>

namespace pikorem {

namespace {

// Enough days back or forward to meet every weekday once, with a day to spare
// for a date that a change of the clock moved.
constexpr int kDaysToLook = 8;

std::tm LocalParts(std::int64_t when) {
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm parts{};
#if defined(_WIN32)
  localtime_s(&parts, &t);
#else
  localtime_r(&t, &parts);
#endif
  return parts;
}

// Monday 0 .. Sunday 6.
int WeekdaySlot(const std::tm& parts) { return (parts.tm_wday + 6) % 7; }

// The scheduled time on the local date `offset` days after that of `now`,
// if that date's weekday is scheduled.
std::optional<std::int64_t> TimeOnDay(const Schedule& schedule, std::int64_t now, int offset) {
  std::tm parts = LocalParts(now);
  parts.tm_mday += offset;
  parts.tm_hour = 12;  // noon: never inside a change of the clock
  parts.tm_min = 0;
  parts.tm_sec = 0;
  parts.tm_isdst = -1;
  const std::time_t noon = std::mktime(&parts);
  if (noon == static_cast<std::time_t>(-1)) return std::nullopt;
  const std::tm day = LocalParts(noon);
  if (!schedule.days[WeekdaySlot(day)]) return std::nullopt;
  return LocalTimeOn(noon, schedule.hour, schedule.minute);
}

}  // namespace

std::int64_t LocalTimeOn(std::int64_t day, int hour, int minute) {
  std::tm parts = LocalParts(day);
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = 0;
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

std::optional<std::int64_t> LastScheduledTime(const Schedule& schedule, std::int64_t now) {
  if (schedule.empty()) return std::nullopt;
  for (int offset = 0; offset >= -kDaysToLook; --offset) {
    const std::optional<std::int64_t> time = TimeOnDay(schedule, now, offset);
    if (time && *time <= now) return time;
  }
  return std::nullopt;
}

std::optional<std::int64_t> NextScheduledTime(const Schedule& schedule, std::int64_t now) {
  if (schedule.empty()) return std::nullopt;
  for (int offset = 0; offset <= kDaysToLook; ++offset) {
    const std::optional<std::int64_t> time = TimeOnDay(schedule, now, offset);
    if (time && *time > now) return time;
  }
  return std::nullopt;
}

DueState AskDue(const Schedule& schedule, std::span<const RunRecord> records, std::int64_t now,
                bool run_in_progress) {
  DueState state;
  for (const RunRecord& record : records) {
    if (!state.last_run || record.started >= state.last_run->started) state.last_run = record;
  }
  state.last_time = LastScheduledTime(schedule, now);
  state.next_time = NextScheduledTime(schedule, now);
  if (schedule.empty()) return state;
  if (!state.last_time) {
    // Scheduled, but no time has passed within the days looked at: cannot be,
    // every weekday comes within a week.
    state.answer = DueAnswer::kDue;
    return state;
  }
  for (const RunRecord& record : records) {
    if (record.end == RunEnd::kDone && record.started >= *state.last_time) {
      state.answer = DueAnswer::kDoneSince;
      return state;
    }
  }
  state.answer = run_in_progress ? DueAnswer::kInProgress : DueAnswer::kDue;
  return state;
}

std::string LocalTimeText(std::int64_t when) {
  const std::tm parts = LocalParts(when);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min);
  return text;
}

}  // namespace pikorem
