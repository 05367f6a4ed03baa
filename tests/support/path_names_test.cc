// Which names a system path can hold, in both code pages.
#include "support/path_names.h"

#include <gtest/gtest.h>

#include <string>

#include "support/codepage.h"

namespace pikorem {
namespace {

// Checks which names can stand as one path component, and which paths hold a colon anywhere but
// right after a leading drive letter. The name check depends on the active code page, which
// outlives a single test, so the fixture restores it on destruction.
class PathNamesTest : public ::testing::Test {
 protected:
  ~PathNamesTest() override { SetActiveCodePage(saved_); }
  // Initialised before the test body runs, so it holds the page from before any switch.
  CodePage saved_ = ActiveCodePage();
};

TEST_F(PathNamesTest, NamesWithASeparatorOrADotNameDoNotFit) {
  SetActiveCodePage(CodePage::kSingleByte);
  // Only exactly "." and ".." are refused as dot names; "..." fits.
  for (const char* name : {"a.jpg", ".profile", "...", "a b ", "x..y", "README "}) {
    EXPECT_TRUE(NameFitsPath(name)) << name;
  }
  for (const char* name : {"", ".", "..", "a\\b.jpg", "a\\..\\b.jpg", "..\\..\\private.jpg",
                           "12:30.jpg", "a/b", "\\"}) {
    EXPECT_FALSE(NameFitsPath(name)) << name;
  }
}

// '表' is 0x95 0x5C in Shift-JIS: its trail byte is part of the character.
TEST_F(PathNamesTest, ATrailByteIsNoBackslash) {
  const std::string hyo = "\x95\x5C";
  SetActiveCodePage(CodePage::kShiftJis);
  EXPECT_TRUE(NameFitsPath(hyo + ".jpg"));
  // 0x95 takes the first 0x5C as its trail byte; the second stands alone as a separator.
  EXPECT_FALSE(NameFitsPath(hyo + "\\.jpg"));
  SetActiveCodePage(CodePage::kSingleByte);
  EXPECT_FALSE(NameFitsPath(hyo + ".jpg"));
}

TEST_F(PathNamesTest, AColonCountsOnlyRightAfterTheDriveLetter) {
  for (const char* path : {"C:\\a.jpg", "c:", "E:\\Backup\\ImageDir\\CDrive\\x", "\\\\srv\\share",
                           "relative\\a.jpg", ""}) {
    EXPECT_FALSE(HasColonAfterDrive(path)) << path;
  }
  // In "C::" the colon at index 2 counts; in "1:\x" a digit is no drive letter.
  for (const char* path : {"E:\\Backup\\ImageDir\\A:\\x.jpg", "C:\\Pics\\12:30.jpg", "C::", "1:\\x",
                           "Backup\\A:\\x.jpg", ":"}) {
    EXPECT_TRUE(HasColonAfterDrive(path)) << path;
  }
}

}  // namespace
}  // namespace pikorem
