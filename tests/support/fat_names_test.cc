// Names that Linux takes and a FAT or exFAT stick refuses ('q?.jpg'): the copy
// fails at once, saying that the destination refuses the name, and leaves
// nothing behind on the stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fat_image.h"
#include "common/sandbox.h"
#include "support/posix_files.h"

namespace pikorem::testing {
namespace {

// At namespace scope so that CountFill, a plain function, can reach it; the test sets it back to
// zero for each name.
std::atomic<int> fills{0};
void CountFill(int) { ++fills; }

// Sorted, because a directory iterator promises no order. It leaves out "." and "..", so an empty
// folder gives an empty list, and it throws for a missing one.
std::vector<std::string> Names(const std::string& host) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(host)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FatNamesTest : public ::testing::TestWithParam<FatKind> {
 protected:
  // Outlives the FatImage that a test makes under its root: a test's locals are destroyed before
  // the fixture's members.
  Sandbox box_;
};

TEST_P(FatNamesTest, ARefusedNameFailsOnceWithItsReason) {
  FatImage stick(GetParam(), box_.root());
  if (!stick.mounted()) GTEST_SKIP() << stick.why_not();
  // Each name holds at least one of ? * < > | and the double quote.
  const char* kNames[] = {"q?.jpg", "a*b.jpg", "a<b>.jpg", "a|b.jpg", "say\"hi\".jpg"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    box_.WriteFile(std::string("C:\\") + name, "photo");
    fills = 0;
    SetSourceCopiedHook(CountFill);
    const Status copied =
        box_.fs().CopyFile(std::string("C:\\") + name, DrivePathOnZ(stick.folder() + "/" + name));
    // Removed before the checks, so that no later copy is counted.
    SetSourceCopiedHook(nullptr);
    EXPECT_FALSE(copied.ok());
    EXPECT_EQ(copied.message(), NameRefusedReason());
    EXPECT_EQ(copied.stage(), CopyStage::kWrite);
    // A copy that started over after the refusal would bring the count to 2.
    EXPECT_EQ(fills.load(), 1);
    EXPECT_EQ(Names(stick.folder()), std::vector<std::string>{});
  }
}

TEST_P(FatNamesTest, ARefusedFolderNameBelowTheDestinationSaysSo) {
  FatImage stick(GetParam(), box_.root());
  if (!stick.mounted()) GTEST_SKIP() << stick.why_not();
  // CreateFoldersBelow works from a held lock, so the attempt must have succeeded before it is
  // dereferenced, and it stays alive through the call.
  LockAttempt held = box_.fs().LockFolder(DrivePathOnZ(stick.folder()));
  ASSERT_TRUE(held.lock) << held.status.message();
  const Status made =
      box_.fs().CreateFoldersBelow(*held.lock, DrivePathOnZ(stick.folder() + "/ImageDir/q?/sub"));
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.message(), NameRefusedReason());
  // ImageDir comes before the refused name on the path, so it has been made and stays, empty. Had
  // it not been made, Names would throw here.
  EXPECT_EQ(Names(stick.folder() + "/ImageDir"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sticks, FatNamesTest, ::testing::Values(FatKind::kFat32, FatKind::kExfat),
                         [](const auto& info) { return std::string(FatKindName(info.param)); });

}  // namespace
}  // namespace pikorem::testing
