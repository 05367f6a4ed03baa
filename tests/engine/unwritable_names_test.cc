// Host names that the system's path form cannot express ('\' and ':' in a
// POSIX name): listed as found, never resolved. Each sits beside the file its
// path would name instead, or leads out of the source folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/sys_text.h"

namespace pikorem::testing {
namespace {

using Failure = RunMonitor::Failure;
using Lines = std::vector<std::string>;
namespace stdfs = std::filesystem;

const std::string kImages = "E:\\Backup\\ImageDir\\CDrive\\Src\\";

class UnwritableNamesTest : public EngineJobsTest {
 protected:
  void SetUp() override {
    UseDestination("E:\\Backup");
    params.policy = 2;
    params.source_dir = "C:\\Src";
    EnableOnly({0});
  }
  // A file whose host name is `name`, in C:\Src or in its folder of host
  // name `folder`.
  void HostFile(const std::string& name, const std::string& data, const std::string& folder = "") {
    const std::string host = box.Host("C:\\Src") + (folder.empty() ? "" : "/" + folder);
    stdfs::create_directories(host);
    std::ofstream(host + "/" + name, std::ios::binary) << data;
  }
  // Every file below host folder `host`, as "relative/path=contents".
  static Lines FilesBelow(const std::string& host) {
    Lines files;
    for (const auto& entry : stdfs::recursive_directory_iterator(host)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string data((std::istreambuf_iterator<char>(in)), {});
      files.push_back(stdfs::relative(entry.path(), host).string() + "=" + data);
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  static Lines Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  const std::string kFailed = Sys(" :コピー失敗!!");
  const std::string kOk = Sys(" :コピーOK");
  const std::string kReason = Sys("パスに書けない名前です");
};

PIKOREM_FOR_EACH_ENGINE(UnwritableNamesTest);

TEST_P(UnwritableNamesTest, AreFoundButTheirCopiesFailAndTouchNothingElse) {
  box.WriteFile("C:\\private.jpg", "outside the source");
  box.WriteFile("C:\\Src\\b.jpg", "b");
  box.WriteFile("C:\\Src\\a\\b.jpg", "a/b");
  HostFile("a\\..\\b.jpg", "name with a parent");
  HostFile("..\\..\\..\\..\\..\\private.jpg", "name climbing out");
  HostFile("a\\b.jpg", "name with a folder");
  HostFile("12:30.jpg", "name with a colon");
  // A folder whose path would be C:\ itself: never entered.
  HostFile("y.jpg", "inside", "x\\..\\..");

  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(
      Sorted(monitor.found),
      (Lines{"C:\\Src\\..\\..\\..\\..\\..\\private.jpg", "C:\\Src\\12:30.jpg",
             "C:\\Src\\a\\..\\b.jpg", "C:\\Src\\a\\b.jpg", "C:\\Src\\a\\b.jpg", "C:\\Src\\b.jpg"}));
  EXPECT_EQ(
      Sorted(monitor.log),
      (Lines{kImages + "..\\..\\..\\..\\..\\private.jpg" + kFailed, kImages + "12:30.jpg" + kFailed,
             kImages + "a\\..\\b.jpg" + kFailed, kImages + "a\\b.jpg" + kOk,
             kImages + "a\\b.jpg" + kFailed, kImages + "b.jpg" + kOk}));
  EXPECT_EQ(engine.FailedCopies(), 4);

  // Each failed line is followed by its reason; the folder is reported too.
  int reasons = 0;
  for (std::size_t i = 0; i + 1 < monitor.calls.size(); ++i) {
    const std::string& call = monitor.calls[i];
    if (call.size() < kFailed.size() ||
        call.compare(call.size() - kFailed.size(), kFailed.size(), kFailed) != 0) {
      continue;
    }
    const std::string target = call.substr(7, call.size() - 7 - kFailed.size());
    EXPECT_EQ(monitor.calls[i + 1], "ReportFailure:copy|" + target);
    ++reasons;
  }
  EXPECT_EQ(reasons, 4);
  for (const auto& failure : monitor.failures) EXPECT_EQ(failure.reason, kReason) << failure.path;
  ASSERT_EQ(monitor.failures.size(), 5u);
  EXPECT_EQ(std::count_if(monitor.failures.begin(), monitor.failures.end(),
                          [](const auto& f) {
                            return f.kind == Failure::kUnreadableFolder &&
                                   f.path == "C:\\Src\\x\\..\\..";
                          }),
            1);
  EXPECT_EQ(engine.UnreadableFolders(), 1);

  // Only the two files of real paths were read and written, each to its own place.
  EXPECT_EQ(FilesBelow(box.Host("E:\\")),
            (Lines{"Backup/.pikorem-lock=", "Backup/ImageDir/CDrive/Src/a/b.jpg=a/b",
                   "Backup/ImageDir/CDrive/Src/b.jpg=b"}));
}

// An empty filter item finds folders too: one whose name cannot be a path is
// listed as the folder its search found, and fails without a folder made for it.
TEST_P(UnwritableNamesTest, AFolderOfSuchANameIsListedAsFound) {
  HostFile("y", "inside", "a\\b");
  box.MakeDir("C:\\Src\\a");  // the folder its path would name
  EnableOnly({0, 1, 2});
  params.ext_list[1] = "";  // an empty item: names without a dot
  params.ext_list[2] = "";
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(Sorted(monitor.found),
            (Lines{"C:\\Src <dir>", "C:\\Src\\a <dir>", "C:\\Src\\a\\b <dir>"}));
  const std::string copies = "E:\\Backup\\CDrive\\Src";
  EXPECT_EQ(Sorted(monitor.log), (Lines{copies + " <dir>" + kFailed, copies + "\\a <dir>" + kFailed,
                                        copies + "\\a\\b <dir>" + kFailed}));
  EXPECT_FALSE(box.Exists(copies + "\\a"));
  EXPECT_EQ(engine.UnreadableFolders(), 1);
}

// 'A:' has no drive folder, so a source on drive A: maps below a folder 'A:',
// which a path cannot name, even where the host has a folder of that name.
TEST_P(UnwritableNamesTest, ADriveColonInsideTheDestinationPathFails) {
  LoadSettings("[Drives]\r\nA=" + box.root() + "/d\r\n");
  UseDestination("E:\\Backup");
  params.policy = 2;
  box.WriteFile("A:\\x.jpg", "x");
  stdfs::create_directories(box.root() + "/e/Backup/ImageDir/A:");
  engine.SetFound({"A:\\x.jpg"});
  engine.CopyFiles();
  EXPECT_EQ(monitor.log, Lines{"E:\\Backup\\ImageDir\\A:\\x.jpg" + kFailed});
  ASSERT_EQ(monitor.failures.size(), 1u);
  EXPECT_EQ(monitor.failures[0].reason, kReason);
  EXPECT_TRUE(stdfs::is_empty(box.root() + "/e/Backup/ImageDir/A:"));
}

// A source folder typed as a host path is searched in its drive form, so its
// files map into the destination like any other source's.
TEST_P(UnwritableNamesTest, AHostPathSourceIsSearchedInItsDriveForm) {
  box.WriteFile("C:\\Src\\a.jpg", "a");
  params.source_dir = box.Host("C:\\Src") + "/";
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(monitor.found, Lines{"C:\\Src\\a.jpg"});
  EXPECT_EQ(monitor.log, Lines{kImages + "a.jpg" + kOk});
  EXPECT_EQ(box.ReadFile(kImages + "a.jpg"), "a");
}

}  // namespace
}  // namespace pikorem::testing
