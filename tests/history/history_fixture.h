// Records for the history's tests.
#pragma once

#include <cstdint>
#include <string>

#include "history/run_record.h"

namespace pikorem::testing {

// In seconds, like the times of a record.
inline constexpr std::int64_t kDay = 24 * 60 * 60;
// 2027-01-03 19:30:00 UTC.
inline constexpr std::int64_t kSomeMoment = 1799004600;

// The counts agree with each other: found is copied + failed + 3 current, so the defaults give 123
// = 120 + 0 + 3. Tests compare whole lines made from these values, so a change here changes the
// text they expect.
inline RunRecord SomeRecord(std::int64_t started = kSomeMoment, RunEnd end = RunEnd::kDone,
                            std::size_t copied = 120, std::size_t failed = 0) {
  RunRecord record;
  record.started = started;
  record.ended = started + 62;
  record.trigger = RunTrigger::kConsole;
  record.destination = "E:\\Backup";
  record.summary.found = copied + failed + 3;
  record.summary.handled = record.summary.found;
  record.summary.copied = copied;
  record.summary.current = 3;
  record.summary.failed = failed;
  record.summary.bytes_copied = 123456789;
  record.summary.elapsed = std::chrono::milliseconds(61800);
  record.end = end;
  record.exit_status = end == RunEnd::kDone ? 0 : 1;
  return record;
}

}  // namespace pikorem::testing
