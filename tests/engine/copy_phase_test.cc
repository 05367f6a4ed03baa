// The copy phase: conflict policies, result lines, progress, stop, parameters
// read per entry, and a durable destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/sync_probe.h"
#include "engine/sys_text.h"

namespace pikorem::testing {
namespace {

// Each test writes sources and earlier targets into a sandbox, hands the engine a list of found
// entries, runs the copy phase, and compares the recorded monitor calls with what is on disk. The
// monitor is also the way in: its pump callback runs between an entry's announcement and its copy,
// so tests use it to stop the run or change parameters midway. Every case repeats for several job
// counts, where 1 means no workers. Timing differs with workers, but result lines must still
// follow the order of the list.
const std::string& kOk = SystemText(" :コピーOK");
const std::string& kFailed = SystemText(" :コピー失敗!!");
const std::string& kNotCopied = SystemText(" :コピーしない");

class CopyPhaseTest : public EngineJobsTest {
 protected:
  void SetUp() override { UseDestination("E:\\Backup"); }

  static std::string Source(const std::string& name) { return "C:\\Src\\" + name; }
  static std::string Target(const std::string& name) {
    return "E:\\Backup\\ImageDir\\CDrive\\Src\\" + name;
  }
  // Only the log is cleared here; the monitor's call list keeps growing, so a test that compares
  // whole call sequences runs this once. The engine's failure count starts afresh with each
  // CopyFiles, which lets a test call this in a loop and expect 1 every time.
  void Copy(std::vector<std::string> found) {
    engine.SetFound(found);
    monitor.log.clear();
    engine.CopyFiles();
  }
  // All three write bits go, so the target is read-only for owner, group and others alike. The
  // path is translated first because std::filesystem needs the host's name, not the sandbox's
  // drive letter.
  void MakeReadOnly(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(box.Host(path),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
};

PIKOREM_FOR_EACH_ENGINE(CopyPhaseTest);

// The sequential engine alone, into E:\Backup: a pump between two entries
// changes the destination before the second one begins (workers may copy
// both at once).
class SequentialCopyTest : public EngineTest {
 protected:
  SequentialCopyTest() { engine.set_jobs(1); }
  void SetUp() override { UseDestination("E:\\Backup"); }
};

// A folder that could not be made is not one the phase has written to: when
// it is there for a later entry (a file in its way went, and a killed run had
// left a temporary in the folder put there), that entry clears the leftover
// before it writes.
using CopyPhaseFolders = SequentialCopyTest;
TEST_F(CopyPhaseFolders, AFolderNotMadeIsClearedWhenItAppearsLater) {
#ifdef _WIN32
  GTEST_SKIP() << "no leftover is provably stale on Windows";
#else
  params.policy = 2;
  box.WriteFile("C:\\Src\\a.jpg", "a");
  box.WriteFile("C:\\Src\\b.jpg", "b");
  const std::string folder = "E:\\Backup\\ImageDir\\CDrive\\Src";
  box.WriteFile(folder, "in the way");
  const std::string leftover = folder + "\\.pikorem-9-0000000000000009.tmp";
  monitor.on_pump = [&](int pump) {
    if (pump != 2) return;
    std::filesystem::remove(box.Host(folder));
    box.WriteFile(leftover, "half written");
    std::filesystem::permissions(box.Host(leftover), std::filesystem::perms::sticky_bit,
                                 std::filesystem::perm_options::add);
  };
  engine.SetFound({"C:\\Src\\a.jpg", "C:\\Src\\b.jpg"});
  engine.CopyFiles();
  EXPECT_EQ(monitor.log,
            (std::vector<std::string>{folder + "\\a.jpg" + kFailed, folder + "\\b.jpg" + kOk}));
  EXPECT_FALSE(box.Exists(leftover));
  EXPECT_EQ(engine.Summary().uncleared_folders, 0u);
#endif
}

#ifndef _WIN32
// A target folder that is a link (to another folder of the destination that
// holds the same names, newer): the questions "is it there" and "how old"
// walk as the writes do, so every policy that asks them fails as a copy
// through the link would, instead of answering for the folder it leads to.
TEST_P(CopyPhaseTest, ChecksBelowTheDestinationFollowNoLink) {
  const std::string link_reason = Sys("コピー先への書き込みに失敗: ") + LinkInDestinationReason();
  for (int policy : {0, 1, 3}) {
    SCOPED_TRACE(policy);
    std::filesystem::remove_all(box.Host("E:\\Backup\\ImageDir"));
    box.WriteFile("E:\\Backup\\Elsewhere\\a.jpg", "kept", kBaseTime + 100);
    box.MakeDir("E:\\Backup\\ImageDir\\CDrive");
    std::filesystem::create_directory_symlink(box.Host("E:\\Backup\\Elsewhere"),
                                              box.Host("E:\\Backup\\ImageDir\\CDrive\\Src"));
    box.WriteFile(Source("a.jpg"), "new", kBaseTime);
    params.policy = policy;
    monitor.failures.clear();
    Copy({Source("a.jpg")});
    EXPECT_EQ(monitor.log, std::vector<std::string>{Target("a.jpg") + kFailed});
    ASSERT_EQ(monitor.failures.size(), 1u);
    EXPECT_EQ(monitor.failures[0].reason, link_reason);
    EXPECT_EQ(box.ReadFile("E:\\Backup\\Elsewhere\\a.jpg"), "kept");
    EXPECT_EQ(engine.Summary().failed, 1u);
  }
}

// The target folder, looked at for one entry, is put away (moved, or removed)
// and a link to another folder of the destination takes its place before the
// next entry of that folder: the next entry's questions are not answered
// through the link either (there, a newer b.jpg), whether the folder seen
// before is gone or elsewhere; the entry fails as a copy through the link
// would. One thread asks both: the pump between the two entries puts the link.
// By the policies that ask (0, 1, 3), the folder moved away or removed.
class CopyPhaseLinks : public SequentialCopyTest,
                       public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(CopyPhaseLinks, AFolderReplacedByALinkDuringThePhaseIsNotFollowed) {
  namespace stdfs = std::filesystem;
  const auto [policy, moved] = GetParam();
  params.policy = policy;
  const std::string folder = "E:\\Backup\\ImageDir\\CDrive\\Src";
  box.WriteFile("C:\\Src\\a.jpg", "a", kBaseTime);
  box.WriteFile("C:\\Src\\b.jpg", "b", kBaseTime);
  box.WriteFile(folder + "\\a.jpg", "old a", kBaseTime + 100);
  box.WriteFile("E:\\Backup\\Elsewhere\\b.jpg", "kept", kBaseTime + 100);
  monitor.on_pump = [&, moved = moved](int pump) {
    if (pump != 2) return;
    if (moved) {
      stdfs::rename(box.Host(folder), box.Host("E:\\Backup\\Away"));
    } else {
      stdfs::remove_all(box.Host(folder));
    }
    stdfs::create_directory_symlink(box.Host("E:\\Backup\\Elsewhere"), box.Host(folder));
  };
  engine.SetFound({"C:\\Src\\a.jpg", "C:\\Src\\b.jpg"});
  engine.CopyFiles();
  ASSERT_FALSE(monitor.log.empty());
  EXPECT_EQ(monitor.log.back(), folder + "\\b.jpg" + kFailed);
  ASSERT_EQ(monitor.failures.size(), 1u);
  EXPECT_EQ(monitor.failures[0].reason,
            Sys("コピー先への書き込みに失敗: ") + LinkInDestinationReason());
  EXPECT_EQ(box.ReadFile("E:\\Backup\\Elsewhere\\b.jpg"), "kept");
  const stdfs::directory_iterator elsewhere(box.Host("E:\\Backup\\Elsewhere"));
  EXPECT_EQ(std::distance(stdfs::begin(elsewhere), stdfs::end(elsewhere)), 1);
}

INSTANTIATE_TEST_SUITE_P(Policies, CopyPhaseLinks,
                         ::testing::Combine(::testing::Values(0, 1, 3), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return "Policy" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "Moved" : "Removed");
                         });
#endif

TEST_P(CopyPhaseTest, PoliciesDecideByExistenceAndAge) {
  const std::time_t t = kBaseTime;
  // Policy 0 reports a present target with a line, while policy 1 leaves out a source that is not
  // newer without any line; hence the null suffix. Ages count in DOS steps of two seconds: a
  // source at t + 1 equals a target at t and is skipped, one at t + 2 is newer and copied.
  const struct {
    const char* name;
    int policy;
    bool target_before;
    std::time_t source_time;
    std::time_t target_time;
    const std::string* suffix;  // nullptr: no line
    bool copied;
  } kCases[] = {
      {"p0_absent", 0, false, t, 0, &kOk, true},
      {"p0_present", 0, true, t + 10, t, &kNotCopied, false},
      {"p1_absent", 1, false, t, 0, &kOk, true},
      {"p1_newer", 1, true, t + 2, t, &kOk, true},
      {"p1_equal", 1, true, t, t, nullptr, false},
      {"p1_same_two_seconds", 1, true, t + 1, t, nullptr, false},
      {"p1_older", 1, true, t, t + 10, nullptr, false},
      // No age to compare (outside the DOS range): copied, never silently left out.
      {"p1_source_before_1980", 1, true, 100000, t, &kOk, true},
      {"p1_target_after_2107", 1, true, t, 4360000000, &kOk, true},
      // Dates from 2044 on reach the top bit of a DOS date-time.
      {"p1_2050_over_2030", 1, true, 2524608000, 1893456000, &kOk, true},
      {"p1_2030_over_2050", 1, true, 1893456000, 2524608000, nullptr, false},
      {"p2_present", 2, true, t, t + 10, &kOk, true},
      {"p2_absent", 2, false, t, 0, &kOk, true},
      {"no_policy", -1, false, t, 0, nullptr, false},
      {"bad_policy", 4, true, t + 10, t, nullptr, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A name of its own for each case keeps a target left by one case from becoming the existing
    // target of the next.
    const std::string name = std::string(c.name) + ".jpg";
    box.WriteFile(Source(name), "new", c.source_time);
    if (c.target_before) box.WriteFile(Target(name), "old", c.target_time);
    params.policy = c.policy;
    Copy({Source(name)});
    if (c.suffix) {
      EXPECT_EQ(monitor.log, std::vector<std::string>{Target(name) + *c.suffix});
    } else {
      EXPECT_TRUE(monitor.log.empty());
    }
    if (c.copied) {
      EXPECT_EQ(box.ReadFile(Target(name)), "new");
      // The copy takes over the source's time. With the time of copying instead, a source edited
      // shortly before the copy ran could look older than its backup; with equal times, policy 1
      // skips the file until it changes, as in p1_equal.
      EXPECT_EQ(box.ModTime(Target(name)), c.source_time);  // kept for the next run
    } else if (c.target_before) {
      EXPECT_EQ(box.ReadFile(Target(name)), "old");
    } else {
      EXPECT_FALSE(box.Exists(Target(name)));
    }
    EXPECT_EQ(monitor.progress_position, 1);  // also for skipped entries
    EXPECT_EQ(engine.FailedCopies(), 0);
  }
}

TEST_P(CopyPhaseTest, NumberedNamesKeepTheExtension) {
  // Policy 3 never overwrites: a.jpg and a_1.jpg are taken, so the first free number is 2 and the
  // copy becomes a_2.jpg.
  params.policy = 3;
  box.WriteFile(Source("a.jpg"), "new");
  box.WriteFile(Target("a.jpg"), "old0");
  box.WriteFile(Target("a_1.jpg"), "old1");
  Copy({Source("a.jpg")});
  EXPECT_EQ(monitor.log, std::vector<std::string>{Target("a_2.jpg") + kOk});
  EXPECT_EQ(box.ReadFile(Target("a_2.jpg")), "new");
  EXPECT_EQ(box.ReadFile(Target("a.jpg")), "old0");
  EXPECT_EQ(box.ReadFile(Target("a_1.jpg")), "old1");

  // Without an extension the number goes at the end (the type folder is empty).
  box.WriteFile("C:\\Src\\README", "new");
  box.WriteFile("E:\\Backup\\CDrive\\Src\\README", "old");
  Copy({"C:\\Src\\README"});
  EXPECT_EQ(monitor.log,
            std::vector<std::string>{"E:\\Backup\\CDrive\\Src\\README_1" + std::string(kOk)});

  // The same source twice: the second copy lands on the name numbered 1.
  box.WriteFile(Source("b.jpg"), "b");
  // With workers both entries may be under way together, so the second must not settle on b.jpg
  // just because the first has not finished writing it.
  Copy({Source("b.jpg"), Source("b.jpg")});
  EXPECT_EQ(monitor.log,
            (std::vector<std::string>{Target("b.jpg") + kOk, Target("b_1.jpg") + kOk}));
}

TEST_P(CopyPhaseTest, ReadOnlyTargetIsNeverReplaced) {
  // The source is ten seconds newer, so policy 1 really attempts the copy. With an older source it
  // would skip the entry, and the read-only target would not be tested.
  box.WriteFile(Source("r.jpg"), "new", kBaseTime + 10);
  box.WriteFile(Target("r.jpg"), "old", kBaseTime);
  MakeReadOnly(Target("r.jpg"));
  for (int policy : {1, 2}) {
    params.policy = policy;
    Copy({Source("r.jpg")});
    EXPECT_EQ(monitor.log, std::vector<std::string>{Target("r.jpg") + kFailed}) << policy;
    EXPECT_EQ(engine.FailedCopies(), 1);
    EXPECT_EQ(box.ReadFile(Target("r.jpg")), "old");
  }
  // Numbering avoids the protected file: r_1.jpg is free, so the same source now succeeds and the
  // failure count is back at 0.
  params.policy = 3;
  Copy({Source("r.jpg")});
  EXPECT_EQ(monitor.log, std::vector<std::string>{Target("r_1.jpg") + kOk});
  EXPECT_EQ(engine.FailedCopies(), 0);
}

TEST_P(CopyPhaseTest, FolderEntryFailsUnderEveryCopyingPolicy) {
  box.MakeDir("C:\\Work\\sub");
  for (int policy : {0, 1, 2, 3}) {
    params.policy = policy;
    // The entry carries the folder marker in its text, and no file has that name. It is used as it
    // stands, so the marker shows up in the target of the result line too, and without an
    // extension there is no type folder in the path.
    Copy({"C:\\Work\\sub <dir>"});
    EXPECT_EQ(monitor.log, std::vector<std::string>{"E:\\Backup\\CDrive\\Work\\sub <dir>" +
                                                    std::string(kFailed)})
        << policy;
    EXPECT_EQ(engine.FailedCopies(), 1);
  }
  EXPECT_TRUE(box.fs().FolderExists("E:\\Backup\\CDrive\\Work"));  // parents were made
}

TEST_P(CopyPhaseTest, VanishedSourceIsAFailureNotASkip) {
  // Policy 1 is the one at risk here: a missing source has no time to compare, and treating that
  // as "not newer" would drop the entry without a line or a count.
  params.policy = 1;
  box.WriteFile(Target("gone.jpg"), "old", kBaseTime);
  Copy({Source("gone.jpg")});
  EXPECT_EQ(monitor.log, std::vector<std::string>{Target("gone.jpg") + kFailed});
  EXPECT_EQ(engine.FailedCopies(), 1);
  EXPECT_EQ(box.ReadFile(Target("gone.jpg")), "old");
}

TEST_P(CopyPhaseTest, AnnouncesEachEntryAndStepsProgress) {
  params.policy = 2;
  box.WriteFile(Source("a.jpg"), "a");
  box.WriteFile(Source("b.gif"), "b");
  Copy({Source("a.jpg"), Source("b.gif")});
  const std::string status_a = "ShowStatus:1/2  C:\\Src\\a.jpg" + Sys(" コピー中");
  const std::string status_b = "ShowStatus:2/2  C:\\Src\\b.gif" + Sys(" コピー中");
  const std::vector<std::string> kFrame = {"SetProgressMax:2", "SetProgressMin:0",
                                           "SetProgressPosition:0"};
  const std::vector<std::string> kEnd = {"ResetCursor", "ShowStatus:" + Sys("コピー終了!!")};
  std::vector<std::string> expected = kFrame;
  // Without workers the sequence is exact: announce, pump, copy, step, and only then the next
  // entry.
  if (GetParam() == 1) {
    // One entry after the other.
    expected.insert(expected.end(), {status_a, "PumpMessages", "StepProgress", status_b,
                                     "PumpMessages", "StepProgress"});
    expected.insert(expected.end(), kEnd.begin(), kEnd.end());
    EXPECT_EQ(monitor.CallsWithout({"AddLog", "StopFlag"}), expected);
  } else {
    // The announcements in order; each step follows its entry's own
    // announcement, whenever its copy is done.
    expected.insert(expected.end(), {status_a, "PumpMessages", status_b, "PumpMessages"});
    expected.insert(expected.end(), kEnd.begin(), kEnd.end());
    // While it waits for a copy, the run's thread keeps the window alive: a
    // slow copy adds pumps after the entry's own, as many as it takes.
    std::vector<std::string> shown = monitor.CallsWithout({"AddLog", "StopFlag", "StepProgress"});
    // Runs of neighbouring pumps shrink to one, so status, pump, pump, pump, status compares equal
    // to status, pump, status.
    shown.erase(std::unique(shown.begin(), shown.end(),
                            [](const std::string& a, const std::string& b) {
                              return a == "PumpMessages" && b == a;
                            }),
                shown.end());
    EXPECT_EQ(shown, expected);
    const auto& calls = monitor.calls;
    const auto first_step = std::find(calls.begin(), calls.end(), "StepProgress");
    // The first step may come before or after the second announcement, but not before the first.
    // The second step needs both entries done, so it must also follow status_b.
    EXPECT_LT(std::find(calls.begin(), calls.end(), status_a), first_step);
    EXPECT_LT(std::find(calls.begin(), calls.end(), status_b),
              std::find(first_step + 1, calls.end(), "StepProgress"));
  }
  EXPECT_EQ(monitor.CountOf("StepProgress"), 2u);
  EXPECT_EQ(monitor.log, (std::vector<std::string>{Target("a.jpg") + kOk, Target("b.gif") + kOk}));
}

#ifndef _WIN32
// A name may end in blanks where the file system keeps them: the entry is
// copied by its bytes, never taken for the name without them.
TEST_P(CopyPhaseTest, EntriesKeepTheirTrailingBlanks) {
  params.policy = 2;
  box.WriteFile("C:\\Src\\README ", "blank");
  box.WriteFile("C:\\Src\\README", "plain");
  Copy({"C:\\Src\\README ", "C:\\Src\\README"});
  EXPECT_EQ(monitor.log, (std::vector<std::string>{"E:\\Backup\\CDrive\\Src\\README " + kOk,
                                                   "E:\\Backup\\CDrive\\Src\\README" + kOk}));
  EXPECT_EQ(monitor.ArgsOf("ShowStatus").front(), "1/2  C:\\Src\\README " + Sys(" コピー中"));
  EXPECT_EQ(box.ReadFile("E:\\Backup\\CDrive\\Src\\README "), "blank");
  EXPECT_EQ(box.ReadFile("E:\\Backup\\CDrive\\Src\\README"), "plain");
}
#endif

TEST_P(CopyPhaseTest, EmptyFoundListFinishes) {
  // With nothing to copy the maximum is 0, and the run still ends with its normal closing status.
  Copy({});
  EXPECT_EQ(monitor.progress_max, 0);
  EXPECT_TRUE(monitor.log.empty());
  EXPECT_EQ(monitor.status, Sys("コピー終了!!"));
}

TEST_P(CopyPhaseTest, StopHandlesTheAnnouncedEntryOnly) {
  params.policy = 2;
  std::vector<std::string> found;
  for (int i = 1; i <= 10; ++i) {
    box.WriteFile(Source(std::to_string(i) + ".jpg"), "x");
    found.push_back(Source(std::to_string(i) + ".jpg"));
  }
  // Each announcement is followed by a pump, so without workers the fifth pump belongs to 5.jpg.
  // That entry is already announced and is still copied; 6.jpg is not begun.
  monitor.on_pump = [&](int pump) {
    if (pump == 5) monitor.SetStopFlag(true);
  };
  Copy(found);
  // Without workers the entries before were handled before the stop; with
  // them, an entry handed out but not begun at the stop is dropped.
  if (GetParam() == 1) {
    EXPECT_EQ(monitor.log.size(), 5u);
  } else {
    EXPECT_GE(monitor.log.size(), 1u);
    EXPECT_LE(monitor.log.size(), 5u);
  }
  // Log and disk must agree for all ten entries: a dropped entry has neither line nor file, and a
  // logged one has both.
  for (int i = 1; i <= 10; ++i) {
    const std::string line = Target(std::to_string(i) + ".jpg") + kOk;
    const bool logged =
        std::find(monitor.log.begin(), monitor.log.end(), line) != monitor.log.end();
    EXPECT_EQ(box.Exists(Target(std::to_string(i) + ".jpg")), logged) << i;
  }
  // Comparing as text works because only the single digits 1 to 5 can appear; 10.jpg would sort
  // before 2.jpg.
  EXPECT_TRUE(std::is_sorted(monitor.log.begin(), monitor.log.end()));  // 1.jpg .. 5.jpg
  EXPECT_EQ(monitor.log.back(), Target("5.jpg") + kOk);
  EXPECT_FALSE(box.Exists(Target("6.jpg")));
  // Dropped entries take no step, so after a stop the bar shows the entries handled and not the
  // length of the list.
  EXPECT_EQ(monitor.progress_position, static_cast<int>(monitor.log.size()));
  EXPECT_EQ(monitor.status, Sys("中止しました!!"));
}

TEST_P(CopyPhaseTest, ParametersChangedInThePumpApplyToTheAnnouncedEntry) {
  params.policy = 2;
  box.WriteFile(Source("a.jpg"), "a");
  box.WriteFile(Source("b.jpg"), "b");
  box.MakeDir("E:\\Other");
  // Pump 2 comes after b.jpg is announced and before its target and policy are fixed. The first
  // entry must keep the values it was handed out with, even if a worker is still copying it when
  // they change.
  monitor.on_pump = [&](int pump) {
    if (pump != 2) return;
    ASSERT_TRUE(params.SetDestination("E:\\Other"));
    params.folder[0] = "Pictures";
    params.policy = 0;
  };
  // This file tells the policies apart: under the new policy 0 it gives a "not copied" line, under
  // the old policy 2 it would be overwritten.
  box.WriteFile("E:\\Other\\Pictures\\CDrive\\Src\\b.jpg", "old");
  Copy({Source("a.jpg"), Source("b.jpg")});
  EXPECT_EQ(monitor.log, (std::vector<std::string>{
                             Target("a.jpg") + kOk,
                             "E:\\Other\\Pictures\\CDrive\\Src\\b.jpg" + std::string(kNotCopied)}));
}

// Runs a second engine whose file services pass through a probe. The probe records syncs in the
// same monitor as the other calls, so their order can be compared directly.
class DurableCopyTest : public CopyPhaseTest {
 protected:
  void SetUp() override {
    CopyPhaseTest::SetUp();
    probed.set_jobs(GetParam());
  }

  // The probe has to stand before the engine: members are built in order of declaration, and the
  // engine is given the probe when it is built.
  SyncProbe probe{box.fs(), monitor};
  BackupEngine probed{params, probe, monitor};
};

PIKOREM_FOR_EACH_ENGINE(DurableCopyTest);

TEST_P(DurableCopyTest, DestinationIsSyncedBeforeTheFinalStatus) {
  params.policy = 2;
  box.WriteFile(Source("a.jpg"), "a");
  box.WriteFile(Source("b.jpg"), "b");
  probed.SetFound({Source("a.jpg"), Source("b.jpg")});
  probed.CopyFiles();
  const auto& calls = monitor.calls;
  // One sync covers the whole destination, however many files were copied.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Sync:E:\\Backup"), 1);
  const auto sync = std::find(calls.begin(), calls.end(), "Sync:E:\\Backup");
  ASSERT_NE(sync, calls.end());
  // Comparing everything from the sync to the end shows that no copy, step or log line comes after
  // it.
  EXPECT_EQ(std::vector<std::string>(sync, calls.end()),
            (std::vector<std::string>{"Sync:E:\\Backup", "ResetCursor",
                                      "ShowStatus:" + Sys("コピー終了!!")}));
  EXPECT_EQ(probed.FailedCopies(), 0);
}

TEST_P(DurableCopyTest, FailedSyncIsAFailedCopy) {
  params.policy = 2;
  probe.sync_fails = true;
  box.WriteFile(Source("a.jpg"), "a");
  probed.SetFound({Source("a.jpg")});
  probed.CopyFiles();
  // The file keeps its OK line, and the failed sync adds a line naming the destination folder
  // itself. That line alone makes the failure count 1.
  EXPECT_EQ(monitor.log,
            (std::vector<std::string>{Target("a.jpg") + kOk, "E:\\Backup" + std::string(kFailed)}));
  EXPECT_EQ(probed.FailedCopies(), 1);
}

TEST_P(DurableCopyTest, NothingCopiedNothingSynced) {
  params.policy = 0;
  box.WriteFile(Source("a.jpg"), "a");
  box.WriteFile(Target("a.jpg"), "old");
  // One entry is skipped because its target exists, the other fails because its source is missing.
  // Neither writes a file, so there is nothing to sync, yet the failure still counts.
  probed.SetFound({Source("a.jpg"), Source("missing.jpg")});
  probed.CopyFiles();
  EXPECT_EQ(monitor.ArgsOf("Sync"), std::vector<std::string>{});
  EXPECT_EQ(probed.FailedCopies(), 1);
}

}  // namespace
}  // namespace pikorem::testing
