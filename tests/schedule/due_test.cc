#include "schedule/due.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "schedule/schedule_cases.h"
#include "schedule/time_zone.h"

namespace pikorem {
namespace {

const Schedule kDaily10 = ScheduleOn({0, 1, 2, 3, 4, 5, 6}, 10, 0);

RunRecord Record(std::int64_t started, RunEnd end, RunTrigger trigger = RunTrigger::kSchedule) {
  RunRecord record;
  record.started = started;
  record.ended = started + 300;
  record.end = end;
  record.trigger = trigger;
  return record;
}

class DueRule : public ::testing::Test {
 protected:
  testing::TimeZone zone_{"UTC0"};
};

// 2027-01-04 is a Monday.
TEST_F(DueRule, AMissedDayIsDueOnceAtTheNextAsk) {
  const std::vector<RunRecord> history = {Record(LocalTime(2027, 1, 4, 10, 5), RunEnd::kDone)};
  // Off on Tuesday at ten; asked on Wednesday before ten.
  const std::int64_t now = LocalTime(2027, 1, 6, 9, 0);
  const DueState state = AskDue(kDaily10, history, now, false);
  EXPECT_EQ(state.answer, DueAnswer::kDue);
  EXPECT_EQ(LocalTimeText(*state.last_time), "2027-01-05 10:00");
  EXPECT_EQ(LocalTimeText(*state.next_time), "2027-01-06 10:00");
  ASSERT_TRUE(state.last_run);
  EXPECT_EQ(state.last_run->started, history[0].started);
}

TEST_F(DueRule, TwoMissedDaysMakeOneRun) {
  std::vector<RunRecord> history = {Record(LocalTime(2027, 1, 3, 10, 5), RunEnd::kDone)};
  const std::int64_t now = LocalTime(2027, 1, 6, 9, 0);
  EXPECT_EQ(AskDue(kDaily10, history, now, false).answer, DueAnswer::kDue);
  history.push_back(Record(now, RunEnd::kDone));
  // Asked again (at logon, by the drive's trigger) before the next time.
  EXPECT_EQ(AskDue(kDaily10, history, now + 60, false).answer, DueAnswer::kDoneSince);
  EXPECT_EQ(AskDue(kDaily10, history, LocalTime(2027, 1, 6, 9, 59), false).answer,
            DueAnswer::kDoneSince);
  EXPECT_EQ(AskDue(kDaily10, history, LocalTime(2027, 1, 6, 10, 0), false).answer, DueAnswer::kDue);
}

TEST_F(DueRule, ARunInProgressLeavesTheDecisionToIt) {
  const std::vector<RunRecord> history = {Record(LocalTime(2027, 1, 4, 10, 5), RunEnd::kDone)};
  const std::int64_t now = LocalTime(2027, 1, 5, 10, 1);
  EXPECT_EQ(AskDue(kDaily10, history, now, true).answer, DueAnswer::kInProgress);
  // Done since: in progress or not, nothing to do.
  EXPECT_EQ(AskDue(kDaily10, history, LocalTime(2027, 1, 4, 11, 0), true).answer,
            DueAnswer::kDoneSince);
}

TEST_F(DueRule, OnlyASuccessfulRunAfterTheTimeCounts) {
  const std::int64_t now = LocalTime(2027, 1, 5, 12, 0);
  struct Case {
    RunRecord run;
    DueAnswer answer;
  };
  const Case cases[] = {
      {Record(LocalTime(2027, 1, 5, 10, 1), RunEnd::kFailed), DueAnswer::kDue},
      {Record(LocalTime(2027, 1, 5, 10, 1), RunEnd::kStopped), DueAnswer::kDue},
      {Record(LocalTime(2027, 1, 5, 10, 1), RunEnd::kRefused), DueAnswer::kDue},
      // Started before the time, ended after it: it did not see what changed since.
      {Record(LocalTime(2027, 1, 5, 9, 58), RunEnd::kDone), DueAnswer::kDue},
      {Record(LocalTime(2027, 1, 5, 10, 0), RunEnd::kDone), DueAnswer::kDoneSince},
      // Whatever started it.
      {Record(LocalTime(2027, 1, 5, 11, 0), RunEnd::kDone, RunTrigger::kWindow),
       DueAnswer::kDoneSince},
      {Record(LocalTime(2027, 1, 5, 11, 0), RunEnd::kDone, RunTrigger::kConsole),
       DueAnswer::kDoneSince},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EndName(c.run.end)) + " at " + LocalTimeText(c.run.started));
    const std::vector<RunRecord> history = {c.run};
    EXPECT_EQ(AskDue(kDaily10, history, now, false).answer, c.answer);
  }
  // A failed run after a successful one: due again.
  const std::vector<RunRecord> history = {Record(LocalTime(2027, 1, 5, 10, 1), RunEnd::kDone),
                                          Record(LocalTime(2027, 1, 5, 11, 0), RunEnd::kFailed)};
  EXPECT_EQ(AskDue(kDaily10, history, now, false).answer, DueAnswer::kDoneSince);
}

TEST_F(DueRule, NeverRunIsDueAndNoScheduleNever) {
  EXPECT_EQ(AskDue(kDaily10, {}, LocalTime(2027, 1, 5, 12, 0), false).answer, DueAnswer::kDue);
  const DueState none = AskDue(Schedule(), {}, LocalTime(2027, 1, 5, 12, 0), false);
  EXPECT_EQ(none.answer, DueAnswer::kNoSchedule);
  EXPECT_FALSE(none.last_time);
  EXPECT_FALSE(none.next_time);
}

TEST_F(DueRule, WeekdaysFindTheirLastAndNextTime) {
  const Schedule mon_fri = ScheduleOn({0, 4}, 10, 0);
  struct Case {
    std::int64_t now;
    const char* last;
    const char* next;
  };
  const Case cases[] = {
      {LocalTime(2027, 1, 4, 9, 59), "2027-01-01 10:00", "2027-01-04 10:00"},  // Monday
      {LocalTime(2027, 1, 4, 10, 0), "2027-01-04 10:00", "2027-01-08 10:00"},  // the time itself
      {LocalTime(2027, 1, 7, 23, 0), "2027-01-04 10:00", "2027-01-08 10:00"},
      {LocalTime(2027, 1, 10, 12, 0), "2027-01-08 10:00", "2027-01-11 10:00"},  // Sunday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LocalTimeText(c.now));
    EXPECT_EQ(LocalTimeText(*LastScheduledTime(mon_fri, c.now)), c.last);
    EXPECT_EQ(LocalTimeText(*NextScheduledTime(mon_fri, c.now)), c.next);
  }
}

#if !defined(_WIN32)
std::int64_t Utc(int year, int month, int day, int hour, int minute) {
  std::tm parts = TimeParts(year, month, day, hour, minute);
  return static_cast<std::int64_t>(timegm(&parts));
}

// The C library's zones: the schedule's time stays the local time across a
// change of the clock.
TEST(DueRuleAcrossDaylightSavingTime, TheTimeStaysLocal) {
  struct Case {
    const char* zone;
    std::int64_t now;       // UTC
    std::int64_t last_utc;  // the last scheduled time
    std::int64_t next_utc;
  };
  const Case cases[] = {
      // Berlin: 2027-03-28 02:00 CET becomes 03:00 CEST (01:00 UTC).
      {"Europe/Berlin", Utc(2027, 3, 28, 7, 30), Utc(2027, 3, 27, 9, 0), Utc(2027, 3, 28, 8, 0)},
      {"Europe/Berlin", Utc(2027, 3, 28, 8, 0), Utc(2027, 3, 28, 8, 0), Utc(2027, 3, 29, 8, 0)},
      // Back: 2027-10-31 03:00 CEST becomes 02:00 CET (01:00 UTC).
      {"Europe/Berlin", Utc(2027, 10, 30, 12, 0), Utc(2027, 10, 30, 8, 0), Utc(2027, 10, 31, 9, 0)},
      // New York: 2027-03-14 02:00 EST becomes 03:00 EDT (07:00 UTC).
      {"America/New_York", Utc(2027, 3, 14, 12, 0), Utc(2027, 3, 13, 15, 0),
       Utc(2027, 3, 14, 14, 0)},
      {"America/New_York", Utc(2027, 11, 7, 12, 0), Utc(2027, 11, 6, 14, 0),
       Utc(2027, 11, 7, 15, 0)},
  };
  for (const Case& c : cases) {
    testing::TimeZone zone(c.zone);
    SCOPED_TRACE(std::string(c.zone) + " " + LocalTimeText(c.now));
    EXPECT_EQ(LastScheduledTime(kDaily10, c.now), c.last_utc);
    EXPECT_EQ(NextScheduledTime(kDaily10, c.now), c.next_utc);
  }
}

TEST(DueRuleAcrossDaylightSavingTime, ARunBeforeTheChangeStillCountsForItsDay) {
  testing::TimeZone zone("Europe/Berlin");
  // Saturday's run at 10:05 CET; asked on Sunday at 09:30 CEST (07:30 UTC),
  // 22 hours later by the clock of the world but before Sunday's ten.
  const std::vector<RunRecord> history = {Record(Utc(2027, 3, 27, 9, 5), RunEnd::kDone)};
  EXPECT_EQ(AskDue(kDaily10, history, Utc(2027, 3, 28, 7, 30), false).answer,
            DueAnswer::kDoneSince);
  EXPECT_EQ(AskDue(kDaily10, history, Utc(2027, 3, 28, 8, 0), false).answer, DueAnswer::kDue);
}

TEST(DueRuleAcrossDaylightSavingTime, ATimeTheChangeSkipsComesAnHourLater) {
  testing::TimeZone zone("Europe/Berlin");
  const Schedule sunday_0230 = ScheduleOn({6}, 2, 30);
  // No 02:30 on 2027-03-28: the clock goes from 01:59:59 CET to 03:00 CEST.
  const std::optional<std::int64_t> last = LastScheduledTime(sunday_0230, Utc(2027, 3, 28, 5, 0));
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, Utc(2027, 3, 28, 1, 30));
  EXPECT_EQ(LocalTimeText(*last), "2027-03-28 03:30");
  // One time on the day the clock goes back, though 02:30 comes twice.
  const std::optional<std::int64_t> autumn =
      NextScheduledTime(sunday_0230, Utc(2027, 10, 30, 12, 0));
  ASSERT_TRUE(autumn);
  EXPECT_EQ(LocalTimeText(*autumn), "2027-10-31 02:30");
  EXPECT_EQ(LocalTimeText(*NextScheduledTime(sunday_0230, *autumn)), "2027-11-07 02:30");
}
#endif

}  // namespace
}  // namespace pikorem
