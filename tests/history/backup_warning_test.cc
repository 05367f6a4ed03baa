// The warning at start when backups have stopped, with the clock given.
#include "history/backup_warning.h"

#include <gtest/gtest.h>

#include "history/history_fixture.h"

namespace pikorem {
namespace {

using testing::kDay;
using testing::kSomeMoment;
using testing::SomeRecord;

// The age runs from the end of the last run that ended kDone, and a warning needs more than
// warn_days full days: at exactly 7 * 86400 seconds there is none, one second more brings it. The
// days told are rounded down, so that case tells 7.
TEST(BackupWarning, ByTheAgeOfTheLastSuccessfulRun) {
  const RunRecord done = SomeRecord(kSomeMoment, RunEnd::kDone);
  const std::int64_t since = done.ended;
  // Three days after the success, so only 5 days old when now is at 8 days: were a failed run
  // taken for a success, the warning would not come.
  RunRecord failed_later = SomeRecord(kSomeMoment + 3 * kDay, RunEnd::kFailed, 1, 1);
  struct Case {
    const char* what;
    std::vector<RunRecord> records;
    std::int64_t now;
    int warn_days;
    std::optional<std::int64_t> days;  // none: no warning
    bool never_succeeded = false;
  };
  const std::vector<RunRecord> one{done};
  const std::vector<RunRecord> then_failed{done, failed_later};
  // With no success at all the count starts at the first record's start. From its end, 62 seconds
  // later, the 8 days expected below would round down to 7.
  const std::vector<RunRecord> only_failed{SomeRecord(kSomeMoment, RunEnd::kFailed, 0, 3),
                                           failed_later};
  for (const Case& c : {
           Case{"6 days", one, since + 6 * kDay, 7, std::nullopt},
           Case{"7 days to the second", one, since + 7 * kDay, 7, std::nullopt},
           Case{"7 days and a second", one, since + 7 * kDay + 1, 7, 7},
           Case{"8 days", one, since + 8 * kDay, 7, 8},
           Case{"8 days, failed runs since", then_failed, since + 8 * kDay, 7, 8},
           Case{"no run ever", {}, since + 100 * kDay, 7, std::nullopt},
           Case{"only failed runs, for 8 days", only_failed, kSomeMoment + 8 * kDay, 7, 8, true},
           Case{"only failed runs, for 6 days", only_failed, kSomeMoment + 6 * kDay, 7,
                std::nullopt},
           Case{"WarnDays 0 never warns", one, since + 100 * kDay, 0, std::nullopt},
           Case{"WarnDays 1", one, since + 2 * kDay, 1, 2},
       }) {
    const std::optional<BackupWarning> warning = WarningFor(c.records, c.now, c.warn_days);
    // Also guards the read of *c.days: past the continue both optionals hold a value.
    ASSERT_EQ(warning.has_value(), c.days.has_value()) << c.what;
    if (!warning) continue;
    EXPECT_EQ(warning->days, *c.days) << c.what;
    EXPECT_EQ(warning->never_succeeded, c.never_succeeded) << c.what;
  }
}

// LastSuccess has to step back past two newer records, while LastRun takes the last one whatever
// its end.
TEST(BackupWarning, StoppedAndRefusedRunsAreNoSuccess) {
  const std::vector<RunRecord> records{SomeRecord(kSomeMoment, RunEnd::kDone),
                                       SomeRecord(kSomeMoment + kDay, RunEnd::kStopped),
                                       SomeRecord(kSomeMoment + 2 * kDay, RunEnd::kRefused)};
  ASSERT_NE(LastSuccess(records), nullptr);
  EXPECT_EQ(LastSuccess(records)->started, kSomeMoment);
  EXPECT_EQ(LastRun(records)->end, RunEnd::kRefused);
}

}  // namespace
}  // namespace pikorem
