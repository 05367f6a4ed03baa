// Every failure reaches the monitor with its reason: failed copies right after
// their result line, and folders of the sources that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>

#include <pwd.h>

#include <cerrno>
#include <cstring>

#include "common/small_disk.h"
#include "common/unprivileged.h"
#include "support/status_posix.h"
#endif

#include "engine/engine_fixture.h"
#include "engine/sync_probe.h"
#include "engine/sys_text.h"
#include "support/status.h"

namespace pikorem::testing {
namespace {

using Failure = RunMonitor::Failure;
using Lines = std::vector<std::string>;

const std::string kTarget = "E:\\Backup\\ImageDir\\CDrive\\Src\\a.jpg";

class FailureReportTest : public EngineJobsTest {
 protected:
  void SetUp() override {
    UseDestination("E:\\Backup");
    params.policy = 2;
  }
  // Every failure reported (what a window's live panel counts) is one of the
  // summary's (what it says at the end), and the other way round.
  // A test that runs an engine of its own checks that one.
  void TearDown() override {
    if (!own_engine) {
      EXPECT_EQ(Disagreement(), "");
    }
  }
  std::string Disagreement() { return Disagreement(engine); }
  std::string Disagreement(const BackupEngine& run) {
    const std::size_t counted = FailureCount(run.Summary());
    if (monitor.failures.size() == counted) return {};
    return "reported " + std::to_string(monitor.failures.size()) + ", counted " +
           std::to_string(counted) + "\n";
  }
  bool own_engine = false;
  void Copy(Lines found) {
    engine.SetFound(found);
    engine.CopyFiles();
  }
  // The reason reported for the failed copy to `target`, which must come right
  // after its result line.
  std::string ReasonAfterLine(const std::string& target) {
    const std::string line = "AddLog:" + target + Sys(" :コピー失敗!!");
    for (std::size_t i = 0; i + 1 < monitor.calls.size(); ++i) {
      if (monitor.calls[i] != line) continue;
      EXPECT_EQ(monitor.calls[i + 1], "ReportFailure:copy|" + target);
      for (const auto& failure : monitor.failures) {
        if (failure.kind == Failure::kCopy && failure.path == target) return failure.reason;
      }
    }
    ADD_FAILURE() << "no failed line for " << target;
    return {};
  }
};

PIKOREM_FOR_EACH_ENGINE(FailureReportTest);

TEST_P(FailureReportTest, EachFailedCopyIsReportedWithItsReason) {
  const std::string read_only = "E:\\Backup\\ImageDir\\CDrive\\Src\\ro.jpg";
  struct Case {
    const char* source;
    const char* target;
    std::function<void(Sandbox&)> arrange;
    // What the file services say about the same failure, after the side of
    // the copy that failed.
    std::function<Status(FileServices&)> expected;
    const char* side;
  };
  const Case kCases[] = {
      {"C:\\Src\\gone.jpg", "E:\\Backup\\ImageDir\\CDrive\\Src\\gone.jpg", [](Sandbox&) {},
       [](FileServices& fs) { return fs.CopyFile("C:\\Src\\gone.jpg", "D:\\x.jpg"); },
       "コピー元の読み込みに失敗: "},
      {"C:\\Src\\ro.jpg", "E:\\Backup\\ImageDir\\CDrive\\Src\\ro.jpg",
       [&](Sandbox& sandbox) {
         sandbox.WriteFile("C:\\Src\\ro.jpg", "new");
         sandbox.WriteFile(read_only, "old");
         std::filesystem::permissions(sandbox.Host(read_only),
                                      std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_write,
                                      std::filesystem::perm_options::remove);
       },
       [&](FileServices& fs) { return fs.CopyFile("C:\\Src\\ro.jpg", read_only); },
       "コピー先の置き換えに失敗: "},
      // The folder cannot be made: its reason, not the copy's "not found".
      {"C:\\Other\\a.jpg", "E:\\Backup\\ImageDir\\CDrive\\Other\\a.jpg",
       [](Sandbox& sandbox) {
         sandbox.WriteFile("C:\\Other\\a.jpg", "new");
         sandbox.WriteFile("E:\\Backup\\ImageDir\\CDrive\\Other", "a file");
       },
       [](FileServices& fs) { return fs.CreateFolders("E:\\Backup\\ImageDir\\CDrive\\Other\\"); },
       "フォルダを作成できません: "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    c.arrange(box);
    monitor.calls.clear();
    monitor.failures.clear();
    monitor.log.clear();
    Copy({c.source});
    EXPECT_EQ(monitor.log, Lines{c.target + Sys(" :コピー失敗!!")});
    EXPECT_EQ(monitor.failures.size(), 1u);
    const Status expected = c.expected(box.fs());
    ASSERT_FALSE(expected.ok());
    EXPECT_EQ(ReasonAfterLine(c.target), Sys(c.side) + expected.message());
    EXPECT_EQ(engine.FailedCopies(), 1);
  }
}

TEST_P(FailureReportTest, AFailedSyncIsReportedForTheDestination) {
  SyncProbe probe(box.fs(), monitor);
  BackupEngine probed(params, probe, monitor);
  probed.set_jobs(GetParam());
  probe.sync_fails = true;
  box.WriteFile("C:\\Src\\a.jpg", "a");
  probed.SetFound({"C:\\Src\\a.jpg"});
  probed.CopyFiles();
  EXPECT_EQ(monitor.log,
            (Lines{kTarget + Sys(" :コピーOK"), "E:\\Backup" + Sys(" :コピー失敗!!")}));
  EXPECT_EQ(ReasonAfterLine("E:\\Backup"),
            Sys("コピー先への書き込みに失敗: ") + "I/O error (refused by the test)");
  EXPECT_EQ(Disagreement(probed), "");
  own_engine = true;
}

#ifndef _WIN32
TEST_P(FailureReportTest, AFullDiskIsReportedAndKeepsTheOldTarget) {
  const SmallDisk disk(box.root() + "/f");
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  LoadSettings("[Drives]\r\nF=" + box.root() + "/f\r\n");
  UseDestination("F:\\Backup");
  params.policy = 2;
  const std::string target = "F:\\Backup\\ImageDir\\CDrive\\Src\\a.jpg";
  box.WriteFile(target, "old");
  box.WriteFile("C:\\Src\\a.jpg", std::string(1 << 20, 'n'));
  Copy({"C:\\Src\\a.jpg"});
  EXPECT_EQ(monitor.log, Lines{target + Sys(" :コピー失敗!!")});
  EXPECT_EQ(ReasonAfterLine(target), Sys("保存先 F:\\Backup がいっぱいのため中止します: "
                                         "コピー先への書き込みに失敗: ") +
                                         FromErrno(ENOSPC).message());
  EXPECT_EQ(box.ReadFile(target), "old");
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(box.Host("F:\\Backup\\ImageDir\\CDrive\\Src"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, Lines{"a.jpg"});  // no temporary file left
}

// Root reads every folder: the unreadable ones are read as nobody.
TEST_P(FailureReportTest, UnreadableFoldersAreReportedAndCounted) {
  box.WriteFile("C:\\Src\\a.jpg", "a");
  box.WriteFile("C:\\Src\\locked\\b.jpg", "b");
  box.WriteFile("C:\\Closed\\c.jpg", "c");
  params.source_dir = "C:\\Src,C:\\Closed";
  EnableOnly({0});
  OpenToEveryone(box.root());
  ASSERT_EQ(::chmod(box.Host("C:\\Src\\locked").c_str(), 0), 0);
  ASSERT_EQ(::chmod(box.Host("C:\\Closed").c_str(), 0311), 0);  // may be entered, not read
  std::string why_not;
  const auto seen = RunAsNobody(
      [&] {
        engine.Run();
        std::string text =
            Disagreement() + "unreadable " + std::to_string(engine.UnreadableFolders()) + "\n";
        for (const auto& failure : monitor.failures) {
          text += (failure.kind == Failure::kUnreadableFolder ? "folder " : "copy ") +
                  failure.path + ": " + failure.reason + "\n";
        }
        for (const std::string& line : monitor.log) text += line + "\n";
        return text;
      },
      why_not);
  if (!seen) GTEST_SKIP() << why_not;
  const std::string denied = FromErrno(EACCES).message();
  EXPECT_EQ(*seen,
            "unreadable 2\n"
            "folder C:\\Src\\locked: " +
                denied +
                "\n"
                "folder C:\\Closed: " +
                denied + "\n" + kTarget + Sys(" :コピーOK") + "\n");
}

// A folder of the destination whose leftover temporary files cannot be looked
// at (it may be entered and written, not read) is reported once, at the end of
// the copy phase, with its reason, and the copies into it are made. One that
// becomes readable during the run is tried again and cleared, unreported.
TEST_P(FailureReportTest, FoldersWhoseLeftoversCannotBeClearedAreReported) {
  const std::string closed = "E:\\Backup\\ImageDir\\CDrive\\Src";
  const std::string opened = closed + "\\Open";
  for (const char* name : {"a.jpg", "b.jpg", "Open\\a.jpg", "Open\\b.jpg", "Open\\c.jpg"}) {
    box.WriteFile(std::string("C:\\Src\\") + name, name);
  }
  const std::string leftover = "\\.pikorem-9-0000000000000009.tmp";
  for (const std::string& folder : {closed, opened}) {
    box.WriteFile(folder + leftover, "half written");
    ASSERT_EQ(::chmod(box.Host(folder + leftover).c_str(), 01600), 0);
  }
  params.source_dir = "C:\\Src";
  EnableOnly({0});
  OpenToEveryone(box.root());
  const passwd* nobody = ::getpwnam("nobody");
  for (const std::string& folder : {closed, opened}) {
    if (nobody != nullptr) {
      ASSERT_EQ(::chown(box.Host(folder).c_str(), nobody->pw_uid, 0), 0);
    }
    ASSERT_EQ(::chmod(box.Host(folder).c_str(), 0333), 0);
  }
  // Readable once the first file of the folder has been announced.
  monitor.on_status = [&](const std::string& text) {
    if (text.find("Open\\b.jpg") != std::string::npos) ::chmod(box.Host(opened).c_str(), 0755);
  };
  std::string why_not;
  const auto seen = RunAsNobody(
      [&] {
        engine.Run();
        std::string text =
            Disagreement() + "counted " + std::to_string(engine.UnclearedFolders()) + "\n";
        for (const auto& failure : monitor.failures) {
          text += (failure.kind == Failure::kUnclearedFolder ? "uncleared " : "other ") +
                  failure.path + ": " + failure.reason + "\n";
        }
        // Sorted: the found list has the file system's order.
        std::vector<std::string> log = monitor.log;
        std::sort(log.begin(), log.end());
        for (const std::string& line : log) text += line + "\n";
        for (const std::string& folder : {closed, opened}) {
          struct stat st {};
          text += folder +
                  (::stat(box.Host(folder + leftover).c_str(), &st) == 0 ? " kept" : " cleared") +
                  "\n";
        }
        return text;
      },
      why_not);
  if (!seen) GTEST_SKIP() << why_not;
  std::string expected =
      "counted 1\nuncleared " + closed + ": " + FromErrno(EACCES).message() + "\n";
  for (const char* name : {"Open\\a.jpg", "Open\\b.jpg", "Open\\c.jpg", "a.jpg", "b.jpg"}) {
    expected += closed + "\\" + name + Sys(" :コピーOK") + "\n";
  }
  expected += closed + " kept\n" + opened + " cleared\n";
  EXPECT_EQ(*seen, expected);
}

// A folder that may be listed but not searched (chmod 0444, or chmod -R 644 on
// a tree): each of its entries is reported with its reason and counted, never
// left out in silence, and nothing below it is copied.
TEST_P(FailureReportTest, EntriesThatCannotBeQueriedAreReportedAndCounted) {
  box.WriteFile("C:\\Src\\a.jpg", "a");
  box.WriteFile("C:\\Src\\listed\\b.jpg", "b");
  box.WriteFile("C:\\Tree\\c.jpg", "c");
  box.MakeDir("C:\\Tree\\sub");
  params.source_dir = "C:\\Src,C:\\Tree";
  EnableOnly({0});
  OpenToEveryone(box.root());
  ASSERT_EQ(::chmod(box.Host("C:\\Src\\listed").c_str(), 0444), 0);
  for (const char* path : {"C:\\Tree\\c.jpg", "C:\\Tree\\sub", "C:\\Tree"}) {
    ASSERT_EQ(::chmod(box.Host(path).c_str(), 0644), 0);
  }
  std::string why_not;
  const auto seen = RunAsNobody(
      [&] {
        engine.Run();
        // Counted as what they are: entries, not folders, and said so.
        std::string text = Disagreement() + "folders " +
                           std::to_string(engine.Summary().unreadable_folders) + ", entries " +
                           std::to_string(engine.Summary().unreadable_entries) + "\n";
        const std::string summary = SummaryText(engine.Summary());
        text += summary.find(Sys("読めないファイル 3")) != std::string::npos &&
                        summary.find(Sys("読めないフォルダ")) == std::string::npos
                    ? "named as files\n"
                    : summary + "\n";
        Lines entries;
        for (const auto& failure : monitor.failures) {
          entries.push_back((failure.kind == Failure::kUnreadableEntry ? "entry " : "other ") +
                            failure.path + ": " + failure.reason + "\n");
        }
        // Tree's own listing order is the file system's.
        std::sort(entries.begin(), entries.end());
        for (const std::string& entry : entries) text += entry;
        for (const std::string& line : monitor.log) text += line + "\n";
        return text;
      },
      why_not);
  if (!seen) GTEST_SKIP() << why_not;
  const std::string denied = FromErrno(EACCES).message();
  EXPECT_EQ(*seen,
            "folders 0, entries 3\n"
            "named as files\n"
            "entry C:\\Src\\listed\\b.jpg: " +
                denied +
                "\n"
                "entry C:\\Tree\\c.jpg: " +
                denied +
                "\n"
                "entry C:\\Tree\\sub: " +
                denied + "\n" + kTarget + Sys(" :コピーOK") + "\n");
}
#endif

}  // namespace
}  // namespace pikorem::testing
