// Two sources that a FAT32 or exFAT destination takes for one file
// ('IMG_0001.JPG' and 'img_0001.jpg' from a Linux folder): the second entry
// that lands on a target this run wrote is a collision. Under "numbered name"
// it gets a numbered name of its own; under every other policy it fails with
// its reason, never copied over the first, never taken for a backup that was
// there. With one worker and several alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/fat_image.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/name_fold.h"
#include "engine/sys_text.h"

namespace pikorem::testing {
namespace {

namespace stdfs = std::filesystem;
using Lines = std::vector<std::string>;

std::string Folded(const std::string& text) {
  std::string folded;
  FoldName(ActiveCodePage(), text,
           [&](unsigned char c) { folded.push_back(static_cast<char>(c)); });
  return folded;
}

class FatDestinationTest : public EngineTest,
                           public ::testing::WithParamInterface<std::tuple<FatKind, int, int>> {};

TEST_P(FatDestinationTest, TwoSourcesNeverBecomeOneFileInSilence) {
  const auto [kind, policy, jobs] = GetParam();
  FatImage stick(kind, box.root());
  if (!stick.mounted()) GTEST_SKIP() << stick.why_not();
  LoadSettings("[Drives]\r\nF=" + stick.folder() + "\r\n");
  stdfs::create_directories(stick.folder() + "/Backup");
  ASSERT_TRUE(params.SetDestination("F:\\Backup"));
  engine.set_jobs(jobs);
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    box.WriteFile("C:\\Src\\IMG_000" + n + ".JPG", "upper " + n, kBaseTime);
    box.WriteFile("C:\\Src\\img_000" + n + ".jpg", "lower " + n, kBaseTime + 10);
  }
  params.source_dir = "C:\\Src";
  EnableOnly({0});
  params.policy = policy;
  ASSERT_TRUE(engine.Run());

  // Per target as the stick reads it: its lines, in the log's order.
  std::map<std::string, Lines> lines;
  const std::string folder = "F:\\Backup\\ImageDir\\CDrive\\Src\\";
  for (const std::string& line : monitor.log) {
    ASSERT_EQ(line.rfind(folder, 0), 0u) << line;
    const std::string rest = line.substr(folder.size());
    const std::string name = rest.substr(0, rest.find(' '));
    const std::string suffix = rest.substr(name.size());
    std::string base = name;
    if (policy == 3 && name.size() > 6 && name.compare(name.size() - 6, 2, "_1") == 0) {
      base = name.substr(0, name.size() - 6) + name.substr(name.size() - 4);
    }
    lines[Folded(base)].push_back(suffix == Sys(" :コピーOK") ? "ok" : suffix);
  }
  ASSERT_EQ(lines.size(), 5u);
  const Lines expected = policy == 3 ? Lines{"ok", "ok"} : Lines{"ok", Sys(" :コピー失敗!!")};
  for (const auto& [target, seen] : lines) EXPECT_EQ(seen, expected) << target;

  std::size_t same_target = 0;
  for (const auto& failure : monitor.failures) {
    same_target += failure.reason == engine_texts::SameTargetReason();
  }
  EXPECT_EQ(same_target, policy == 3 ? 0u : 5u);
  EXPECT_EQ(engine.Summary().failed, policy == 3 ? 0u : 5u);

  // Each file on the stick holds the source its line says was copied there.
  std::size_t files = 0;
  for (const auto& entry :
       stdfs::directory_iterator(stick.folder() + "/Backup/ImageDir/CDrive/Src")) {
    const std::string name = entry.path().filename().string();
    const std::string data = box.ReadFile(folder + name);
    EXPECT_TRUE(data.rfind("upper ", 0) == 0 || data.rfind("lower ", 0) == 0) << name;
    ++files;
  }
  EXPECT_EQ(files, policy == 3 ? 10u : 5u);
}

INSTANTIATE_TEST_SUITE_P(Sticks, FatDestinationTest,
                         ::testing::Combine(::testing::Values(FatKind::kFat32, FatKind::kExfat),
                                            ::testing::Values(0, 1, 2, 3), ::testing::Values(1, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<FatKind, int, int>>& info) {
                           return std::string(FatKindName(std::get<0>(info.param))) + "Policy" +
                                  std::to_string(std::get<1>(info.param)) + "Jobs" +
                                  std::to_string(std::get<2>(info.param));
                         });

}  // namespace
}  // namespace pikorem::testing
