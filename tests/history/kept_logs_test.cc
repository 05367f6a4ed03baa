// Each run's log as a file of the history folder: its name, the newest kept.
#include "history/kept_logs.h"

#include <gtest/gtest.h>

#include "common/sandbox.h"
#include "history/history_fixture.h"
#include "history/history_time.h"

namespace pikorem {
namespace {

using testing::kDay;
using testing::Sandbox;
using testing::SomeRecord;

// The expected stamp is made with ToLocal from the record's start, not written out as text, so the
// test holds in whatever time zone it runs.
TEST(KeptLogName, TellsTheLocalDateTimeAndTheEnd) {
  RunRecord record = SomeRecord();
  record.end = RunEnd::kFailed;
  const LocalTime t = ToLocal(record.started);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  EXPECT_EQ(KeptLogName(record), std::string(stamp) + "-failed.log");
}

// A name counts when it is eight digits, a dash, six digits, a known end word and at most a number
// after it. `2027013` has seven digits, `lost` is no end of a run, and `-x` is no number. Since
// pruning removes files from this folder, a looser match could take a user's own file.
TEST(KeptLogName, OnlyItsOwnNamesAreTakenForLogs) {
  struct Case {
    const char* name;
    bool log;
  };
  for (const Case& c :
       {Case{"20270103-193000-done.log", true}, Case{"20270103-193000-stopped-2.log", true},
        Case{"20270103-193000-refused.log", true}, Case{"20270103-193000-done.txt", false},
        Case{"20270103-193000-lost.log", false}, Case{"2027013-193000-done.log", false},
        Case{"20270103-193000-done-x.log", false}, Case{"history.txt", false},
        Case{"my notes.log", false}}) {
    EXPECT_EQ(IsKeptLogName(c.name), c.log) << c.name;
  }
}

class KeptLogsTest : public ::testing::Test {
 protected:
  Sandbox box;
  const std::string folder = "C:\\PikoremHistory";
};

TEST_F(KeptLogsTest, TheNewestAreKeptAndTheOlderRemoved) {
  box.WriteFile("C:\\PikoremHistory\\my notes.log", "not ours");
  std::vector<std::string> names;
  for (int run = 0; run < 5; ++run) {
    // A new record each time, a day later than the last, so the names sort by age and log_file can
    // only have been filled in by KeepLog.
    RunRecord record = SomeRecord(testing::kSomeMoment + run * kDay);
    ASSERT_TRUE(KeepLog(box.fs(), folder, record, "log " + std::to_string(run) + "\n", 3).ok());
    ASSERT_FALSE(record.log_file.empty());
    EXPECT_EQ(box.ReadFile(folder + "\\" + record.log_file), "log " + std::to_string(run) + "\n");
    names.push_back(record.log_file);
  }
  // Five runs with room for three: runs 0 and 1 are gone. The foreign file is neither listed,
  // counted nor removed.
  EXPECT_EQ(KeptLogs(box.fs(), folder), (std::vector<std::string>{names[2], names[3], names[4]}));
  EXPECT_FALSE(box.Exists(folder + "\\" + names[0]));
  EXPECT_TRUE(box.Exists("C:\\PikoremHistory\\my notes.log"));
}

// Same start and same end give the same stamp and word, so the second log needs another name;
// without it the first text would be overwritten.
TEST_F(KeptLogsTest, TwoRunsOfOneSecondKeepTwoLogs) {
  RunRecord first = SomeRecord();
  RunRecord second = SomeRecord();
  ASSERT_TRUE(KeepLog(box.fs(), folder, first, "first\n", 30).ok());
  ASSERT_TRUE(KeepLog(box.fs(), folder, second, "second\n", 30).ok());
  EXPECT_NE(first.log_file, second.log_file);
  EXPECT_EQ(KeptLogs(box.fs(), folder),
            (std::vector<std::string>{first.log_file, second.log_file}));
  EXPECT_EQ(box.ReadFile(folder + "\\" + first.log_file), "first\n");
}

// Zero does more than skip the new log: the one kept earlier under a limit of 30 is removed too,
// and the call still succeeds with log_file left empty.
TEST_F(KeptLogsTest, KeepZeroKeepsNone) {
  RunRecord old = SomeRecord();
  ASSERT_TRUE(KeepLog(box.fs(), folder, old, "old\n", 30).ok());
  RunRecord record = SomeRecord(testing::kSomeMoment + kDay);
  EXPECT_TRUE(KeepLog(box.fs(), folder, record, "new\n", 0).ok());
  EXPECT_TRUE(record.log_file.empty());
  EXPECT_TRUE(KeptLogs(box.fs(), folder).empty());
}

// A plain file stands where the parent folder should be, so the history folder cannot be made. An
// empty log_file keeps the record from pointing at a log that does not exist.
TEST_F(KeptLogsTest, ALogThatCannotBeWrittenIsAFailureAndNamesNoFile) {
  box.WriteFile("C:\\Blocked", "a file where the folder would be");
  RunRecord record = SomeRecord();
  EXPECT_FALSE(KeepLog(box.fs(), "C:\\Blocked\\History", record, "text\n", 30).ok());
  EXPECT_TRUE(record.log_file.empty());
}

}  // namespace
}  // namespace pikorem
