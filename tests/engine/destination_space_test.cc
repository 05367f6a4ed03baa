// Room on the destination: the estimate before copying, the question when the
// files would not fit, and the stop at the first copy that finds it full.
#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/small_disk.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/refusal.h"
#include "engine/space_estimate.h"
#include "engine/sys_text.h"

namespace pikorem::testing {
namespace {

namespace stdfs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kTargets = "\\Backup\\ImageDir\\CDrive\\Src\\";
// Where the target of C:\<folder>\<name> goes on drive `drive` (each file in a
// source folder of its own, so that the found list's order is the folders').
std::string TargetOf(const std::string& drive, const std::string& folder, const std::string& name) {
  return drive + "\\Backup\\ImageDir\\CDrive\\" + folder + "\\" + name;
}

// The bytes of the files below host folder `root` (the lock file is empty).
std::uint64_t FileBytes(const std::string& root) {
  std::uint64_t bytes = 0;
  for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

// The names below host folder `root` that are no target and no lock: a
// temporary left behind would be one.
Lines Strays(const std::string& root, const Lines& expected) {
  Lines strays;
  for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == ".pikorem-lock") continue;
    bool known = false;
    for (const std::string& e : expected) known = known || e == name;
    if (!known) strays.push_back(name);
  }
  return strays;
}

class DestinationSpaceTest : public EngineJobsTest {
 protected:
  void SetUp() override {
    params.source_dir = "C:\\Src";
    EnableOnly({0});
  }
  // F: is a small tmpfs of `size`; the destination F:\Backup.
  bool OnSmallDisk(const char* size) {
    disk_ = std::make_unique<SmallDisk>(box.root() + "/f", size);
    if (!disk_->mounted()) return false;
    LoadSettings("[Drives]\r\nF=" + box.root() + "/f\r\n");
    params.source_dir = "C:\\Src";
    EnableOnly({0});
    UseDestination("F:\\Backup");
    return true;
  }
  std::unique_ptr<SmallDisk> disk_;
};

PIKOREM_FOR_EACH_ENGINE(DestinationSpaceTest);

// Each policy's estimate, and what its run then really wrote: the growth of
// the destination's bytes. Sources a (3000 bytes), b (5000), c (7000), newer
// than the target of a (1000 bytes) and older than that of b (9000); c has
// none; in this order. An overwrite that shrinks b still needs b's new size
// free while the old one stays, so its need is above its growth.
TEST_P(DestinationSpaceTest, EachPolicysEstimateMeetsWhatItsRunWrote) {
  const struct {
    const char* name;
    int policy;
    std::uint64_t needed;
    std::uint64_t growth;
  } kCases[] = {
      {"DoNotCopy", 0, 7000, 7000},
      {"OverwriteWhenNewer", 1, 9000, 9000},
      {"Overwrite", 2, 7000, 5000},
      {"NumberedName", 3, 15000, 15000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    stdfs::remove_all(box.Host("E:\\Backup"));
    UseDestination("E:\\Backup");
    params.source_dir = "C:\\A, C:\\B, C:\\C";
    box.WriteFile("C:\\A\\a.jpg", std::string(3000, 'a'), kBaseTime + 10);
    box.WriteFile("C:\\B\\b.jpg", std::string(5000, 'b'), kBaseTime + 10);
    box.WriteFile("C:\\C\\c.jpg", std::string(7000, 'c'), kBaseTime + 10);
    box.WriteFile(TargetOf("E:", "A", "a.jpg"), std::string(1000, 'o'), kBaseTime);
    box.WriteFile(TargetOf("E:", "B", "b.jpg"), std::string(9000, 'o'), kBaseTime + 20);
    params.policy = c.policy;
    ASSERT_TRUE(engine.Search());
    const std::vector<VolumeNeed> needs =
        EstimateByVolume(engine, box.fs(), engine.Found(), c.policy, params.destination());
    ASSERT_EQ(needs.size(), 1u);
    EXPECT_EQ(needs[0].needed, c.needed);
    const std::uint64_t before = FileBytes(box.Host("E:\\Backup"));
    engine.CopyFiles();
    EXPECT_EQ(FileBytes(box.Host("E:\\Backup")) - before, c.growth);
    EXPECT_EQ(engine.Summary().failed, 0u);
  }
}

// Files that do not fit: the monitor is asked once with the figures; declined,
// nothing is copied and the run is refused with them.
TEST_P(DestinationSpaceTest, DeclinedShortSpaceCopiesNothing) {
  if (!OnSmallDisk("256k")) GTEST_SKIP() << disk_->why_not();
  box.WriteFile("C:\\Src\\a.jpg", std::string(200 * 1024, 'a'));
  box.WriteFile("C:\\Src\\b.jpg", std::string(200 * 1024, 'b'));
  std::string refused;
  try {
    engine.Run();
  } catch (const Refusal& refusal) {
    refused = refusal.what();
  }
  const Lines asked = monitor.ArgsOf("ConfirmShortSpace");
  ASSERT_EQ(asked.size(), 1u);
  const std::string prefix = "F:\\Backup|409600|";
  ASSERT_EQ(asked[0].rfind(prefix, 0), 0u) << asked[0];
  const std::uint64_t available = std::stoull(asked[0].substr(prefix.size()));
  EXPECT_LE(available, 256u * 1024);
  EXPECT_EQ(refused, engine_texts::ShortSpaceText(409600, available));
  EXPECT_EQ(refused.rfind(Sys("保存先の空き領域が足りません。必要: 400.0 KB、空き: "), 0), 0u)
      << refused;
  EXPECT_TRUE(monitor.log.empty());
  EXPECT_FALSE(box.Exists("F:\\Backup\\ImageDir"));
  EXPECT_TRUE(monitor.start_enabled);
  EXPECT_FALSE(engine.Running());
}

// Told to go on, the run copies what fits and stops at the first copy that
// finds the disk full; a run that fits is not asked about.
TEST_P(DestinationSpaceTest, AcceptedShortSpaceCopiesUntilTheDiskIsFull) {
  if (!OnSmallDisk("256k")) GTEST_SKIP() << disk_->why_not();
  params.source_dir = "C:\\A, C:\\B";
  box.WriteFile("C:\\A\\a.jpg", std::string(200 * 1024, 'a'));
  box.WriteFile("C:\\B\\b.jpg", std::string(200 * 1024, 'b'));
  monitor.copy_when_short = true;
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(monitor.ArgsOf("ConfirmShortSpace").size(), 1u);
  EXPECT_EQ(monitor.log, (Lines{TargetOf("F:", "A", "a.jpg") + Sys(" :コピーOK"),
                                TargetOf("F:", "B", "b.jpg") + Sys(" :コピー失敗!!")}));
  ASSERT_EQ(monitor.summaries.size(), 1u);
  const RunSummary& s = monitor.summaries[0];
  EXPECT_TRUE(s.destination_full);
  EXPECT_EQ(s.bytes_copied, 200u * 1024);
  EXPECT_EQ(s.handled, 2u);
  EXPECT_EQ(monitor.status, Sys("中止しました!!"));
  EXPECT_EQ(Strays(box.Host("F:\\Backup"), {"a.jpg"}), Lines{});
}

// A stop asked for while the targets are looked at, before the question:
// the run ends there, as a stop anywhere else ends it. Nothing is asked,
// nothing is copied, and the run ends stopped.
TEST_P(DestinationSpaceTest, AStopDuringTheEstimateEndsTheRun) {
  if (!OnSmallDisk("256k")) GTEST_SKIP() << disk_->why_not();
  box.WriteFile("C:\\Src\\a.jpg", std::string(200 * 1024, 'a'));
  box.WriteFile("C:\\Src\\b.jpg", std::string(200 * 1024, 'b'));
  bool searched = false;
  monitor.on_status = [&](const std::string& text) {
    searched = searched || text == Sys("検索終了!!");
  };
  monitor.on_pump = [&](int) { monitor.stop = monitor.stop || searched; };
  bool refused = false;
  try {
    engine.Run();
  } catch (const Refusal&) {
    refused = true;
  }
  EXPECT_FALSE(refused);
  EXPECT_TRUE(monitor.ArgsOf("ConfirmShortSpace").empty());
  EXPECT_TRUE(monitor.log.empty());
  EXPECT_FALSE(box.Exists("F:\\Backup\\ImageDir"));
  ASSERT_EQ(monitor.summaries.size(), 1u);
  EXPECT_TRUE(monitor.summaries[0].stopped);
  EXPECT_EQ(monitor.summaries[0].handled, 0u);
  EXPECT_EQ(monitor.status, Sys("中止しました!!"));
  EXPECT_FALSE(engine.Running());
}

TEST_P(DestinationSpaceTest, ARunThatFitsIsNotAsked) {
  if (!OnSmallDisk("256k")) GTEST_SKIP() << disk_->why_not();
  box.WriteFile("C:\\Src\\a.jpg", std::string(10 * 1024, 'a'));
  ASSERT_TRUE(engine.Run());
  EXPECT_TRUE(monitor.ArgsOf("ConfirmShortSpace").empty());
  EXPECT_EQ(monitor.log, Lines{"F:" + kTargets + "a.jpg" + Sys(" :コピーOK")});
  EXPECT_FALSE(monitor.summaries.at(0).destination_full);
  EXPECT_EQ(monitor.summaries.at(0).bytes_copied, 10u * 1024);
}

// Fills the volume of host folder `folder` from another process.
void FillFromAnotherProcess(const std::string& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static char block[4096];
    while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

// Another program fills the disk while entry 4 of 8 is announced: the run
// stops at the first copy that finds it full, with one message naming the
// destination; every target it did not copy is its old self byte for byte,
// and no temporary is left.
TEST_P(DestinationSpaceTest, ADiskFilledDuringTheRunStopsItCleanly) {
  if (!OnSmallDisk("512k")) GTEST_SKIP() << disk_->why_not();
  params.policy = 2;
  Lines names;
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "f" + std::to_string(i) + ".jpg";
    names.push_back(name);
    box.WriteFile("C:\\Src\\" + name, std::string(16 * 1024, static_cast<char>('0' + i)));
    box.WriteFile("F:" + kTargets + name, "old " + std::to_string(i));
  }
  monitor.on_status = [&](const std::string& text) {
    if (text.rfind("4/8", 0) == 0) FillFromAnotherProcess(box.root() + "/f");
  };
  ASSERT_TRUE(engine.Run());
  ASSERT_EQ(monitor.summaries.size(), 1u);
  const RunSummary& s = monitor.summaries[0];
  EXPECT_TRUE(s.destination_full);
  EXPECT_EQ(monitor.status, Sys("中止しました!!"));
  const std::string full = engine_texts::DestinationFullReason("F:\\Backup");
  int told = 0;
  for (const auto& failure : monitor.failures) told += failure.reason.rfind(full, 0) == 0;
  EXPECT_EQ(told, 1);
  for (int i = 1; i <= 8; ++i) {
    const std::string target = "F:" + kTargets + names[static_cast<std::size_t>(i - 1)];
    bool copied = false;
    for (const std::string& line : monitor.log)
      copied = copied || line == target + Sys(" :コピーOK");
    EXPECT_EQ(box.ReadFile(target), copied ? std::string(16 * 1024, static_cast<char>('0' + i))
                                           : "old " + std::to_string(i))
        << target;
  }
  if (GetParam() == 1) {
    EXPECT_EQ(monitor.log.size(), 4u);
    EXPECT_EQ(s.handled, 4u);
    EXPECT_EQ(s.copied, 3u);
  }
  EXPECT_LE(s.handled, 8u);
  EXPECT_EQ(Strays(box.Host("F:\\Backup"), names), Lines{});
}

}  // namespace
}  // namespace pikorem::testing
