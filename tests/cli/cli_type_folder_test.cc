// A type folder that is not one folder name stops the console run before it
// writes anything: '..' would put the backup beside the destination, out of
// the reach of its lock.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_fixture.h"

namespace pikorem::testing {
namespace {

class CliTypeFolder : public CliFixture {};

TEST_F(CliTypeFolder, ATypeFolderBesideTheDestinationStopsTheRunWithTwo) {
  Set("Folder", "Image", "..");
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err,
            "pikorem-cli: 設定を読み込めません: 種類別フォルダの名前が使えません: [Folder] "
            "Image=.. (「.」と「..」はフォルダ名ではありません)\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(box_.Exists("E:\\CDrive"));
  EXPECT_FALSE(box_.Exists("E:\\Backup\\CDrive"));
}

}  // namespace
}  // namespace pikorem::testing
