// The FAT and exFAT images that the cases for USB sticks run on: what those
// cases rely on holds there (a copy lands; names differing in case only are
// one file).
#include "common/fat_image.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sandbox.h"

namespace pikorem::testing {
namespace {

class FatImageTest : public ::testing::TestWithParam<FatKind> {};

TEST_P(FatImageTest, ACopyLandsAndNamesFoldCase) {
  Sandbox box;
  FatImage stick(GetParam(), box.root());
  if (!stick.mounted()) GTEST_SKIP() << stick.why_not();
  box.WriteFile("C:\\a.jpg", "photo");
  const std::string target = DrivePathOnZ(stick.folder() + "/IMG.JPG");

  ASSERT_TRUE(box.fs().CopyFile("C:\\a.jpg", target).ok());
  std::string folded = target;
  folded.replace(folded.size() - 7, 7, "img.jpg");
  EXPECT_EQ(box.ReadFile(folded), "photo");
}

INSTANTIATE_TEST_SUITE_P(Sticks, FatImageTest, ::testing::Values(FatKind::kFat32, FatKind::kExfat),
                         [](const auto& info) { return std::string(FatKindName(info.param)); });

}  // namespace
}  // namespace pikorem::testing
