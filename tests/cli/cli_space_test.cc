// The console runner and the room on the destination: a run whose files do
// not fit stops before copying (exit 2, the figures on standard error) unless
// told to go on, and then ends where the destination fills up (exit 4).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cli/cli_fixture.h"
#include "common/small_disk.h"

namespace pikorem::testing {
namespace {

class CliSpace : public CliFixture {
 protected:
  // The destination F:\Backup on a 256 KiB tmpfs; two pictures of 200 KiB.
  bool OnSmallDisk() {
    disk_ = std::make_unique<SmallDisk>(box_.root() + "/f", "256k");
    if (!disk_->mounted()) return false;
    Set("Drives", "F", box_.root() + "/f");
    Set("Dest", "Dir", "F:\\Backup");
    std::filesystem::create_directories(box_.root() + "/f/Backup");
    box_.WriteFile("C:\\One\\a.jpg", std::string(200 * 1024, 'a'));
    box_.WriteFile("C:\\Two\\b.JPG", std::string(200 * 1024, 'b'));
    return true;
  }
  std::unique_ptr<SmallDisk> disk_;
};

TEST_F(CliSpace, FilesThatDoNotFitStopTheRunBeforeCopying) {
  if (!OnSmallDisk()) GTEST_SKIP() << disk_->why_not();
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("保存先の空き領域が足りません。必要: 400.0 KB、空き: 256.0 KB。"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(box_.root() + "/f/Backup/ImageDir"));
}

TEST_F(CliSpace, ToldToGoOnItStopsWhereTheDestinationFillsUp) {
  if (!OnSmallDisk()) GTEST_SKIP() << disk_->why_not();
  const CliResult r = RunWithIni({"--no-space-check"});
  EXPECT_EQ(r.exit_code, 4) << r.err;
  EXPECT_EQ(r.OutLines().size(), 2u) << r.out;
  EXPECT_NE(r.err.find("保存先 F:\\Backup がいっぱいのため中止します: "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("保存先がいっぱいのため 2 件中 2 件で中止、コピー 1、"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.err.ends_with("中止しました!!\n")) << r.err;
}

TEST_F(CliSpace, ADryRunTellsTheEstimate) {
  if (!OnSmallDisk()) GTEST_SKIP() << disk_->why_not();
  const CliResult r = RunWithIni({"--dry-run"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "書き込む量: 最大 400.0 KB、保存先の空き: 256.0 KB\n検索終了!!\n");
}

}  // namespace
}  // namespace pikorem::testing
