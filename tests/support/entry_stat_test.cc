// Queries made one right after another, as a run makes them, keep answering for
// what the path names now: another folder, a vanished entry, a folder made anew
// or renamed away and replaced, however soon after the last query.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/sandbox.h"
#include "support/file_services.h"

namespace pikorem {
namespace {

namespace stdfs = std::filesystem;

class QuickQueriesTest : public ::testing::Test {
 protected:
  FileServices& fs() { return box_.fs(); }
  testing::Sandbox box_;
};

TEST_F(QuickQueriesTest, TheSameNameInAnotherFolderIsThatFoldersEntry) {
  box_.WriteFile("C:\\a\\x", "file");
  box_.MakeDir("C:\\b\\x");
  box_.WriteFile("C:\\b\\.y", "hidden");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(fs().Attributes("C:\\a\\x"), kAttrArchive);
    EXPECT_EQ(fs().Attributes("C:\\b\\x"), kAttrDirectory);
    EXPECT_EQ(fs().Attributes("C:\\a\\.y"), kAttrInvalid);
    EXPECT_EQ(fs().Attributes("C:\\b\\.y"), kAttrArchive | kAttrHidden);
    EXPECT_TRUE(fs().FileExists("C:\\a\\x"));
    EXPECT_FALSE(fs().FileExists("C:\\b\\x"));
  }
  // A folder is asked for by its own name, a final separator or not.
  EXPECT_TRUE(fs().FolderExists("C:\\b\\x\\"));
  EXPECT_FALSE(fs().FolderExists("C:\\a\\x\\"));
  EXPECT_EQ(fs().Attributes("C:\\a\\x\\"), kAttrInvalid);
  EXPECT_EQ(fs().FileAge("C:\\a\\x\\"), -1);
}

TEST_F(QuickQueriesTest, AnEntryThatVanishedCannotBeQueried) {
  box_.WriteFile("C:\\a\\x.txt", "x");
  box_.WriteFile("C:\\a\\y.txt", "y");
  ASSERT_EQ(fs().Attributes("C:\\a\\x.txt"), kAttrArchive);
  ASSERT_NE(fs().FileAge("C:\\a\\y.txt"), -1);
  stdfs::remove(box_.Host("C:\\a\\x.txt"));
  EXPECT_EQ(fs().Attributes("C:\\a\\x.txt"), kAttrInvalid);
  EXPECT_FALSE(fs().FileExists("C:\\a\\x.txt"));
  EXPECT_EQ(fs().FileAge("C:\\a\\x.txt"), -1);
  EXPECT_EQ(fs().Attributes("C:\\a\\y.txt"), kAttrArchive);
}

TEST_F(QuickQueriesTest, AFolderRemovedAndMadeAnewIsTheNewFolder) {
  box_.WriteFile("C:\\a\\x", "file");
  ASSERT_EQ(fs().Attributes("C:\\a\\x"), kAttrArchive);
  stdfs::remove_all(box_.Host("C:\\a"));
  EXPECT_EQ(fs().Attributes("C:\\a\\x"), kAttrInvalid);
  box_.MakeDir("C:\\a\\x");
  EXPECT_EQ(fs().Attributes("C:\\a\\x"), kAttrDirectory);
  std::uint64_t volume = 0, id = 0;
  ASSERT_TRUE(fs().FolderIdentity("C:\\a\\x", volume, id));
  struct stat st {};
  ASSERT_EQ(::stat(box_.Host("C:\\a\\x").c_str(), &st), 0);
  EXPECT_EQ(id, static_cast<std::uint64_t>(st.st_ino));
  // A copy sees the new folder in the target's place and leaves it.
  box_.WriteFile("C:\\src.txt", "s");
  EXPECT_FALSE(fs().CopyFile("C:\\src.txt", "C:\\a\\x").ok());
  box_.WriteFile("C:\\a\\y", "old");
  EXPECT_TRUE(fs().CopyFile("C:\\src.txt", "C:\\a\\y").ok());
  EXPECT_EQ(box_.ReadFile("C:\\a\\y"), "s");
}

TEST_F(QuickQueriesTest, AFolderRenamedAndReplacedIsTheNewFolderAtOnce) {
  box_.WriteFile("C:\\a\\x", "file");
  box_.WriteFile("C:\\a\\y", "file");
  ASSERT_EQ(fs().Attributes("C:\\a\\x"), kAttrArchive);
  ASSERT_NE(fs().FileAge("C:\\a\\y"), -1);
  // Right after the last query: the old folder lives on under another name.
  stdfs::rename(box_.Host("C:\\a"), box_.Host("C:\\old"));
  box_.MakeDir("C:\\a\\x");
  EXPECT_EQ(fs().Attributes("C:\\a\\x"), kAttrDirectory);
  EXPECT_FALSE(fs().FileExists("C:\\a\\x"));
  EXPECT_EQ(fs().Attributes("C:\\a\\y"), kAttrInvalid);
  EXPECT_EQ(fs().FileAge("C:\\a\\y"), -1);
  box_.WriteFile("C:\\src.txt", "s");
  EXPECT_TRUE(fs().CopyFile("C:\\src.txt", "C:\\a\\y").ok());
  EXPECT_EQ(box_.ReadFile("C:\\a\\y"), "s");
  EXPECT_EQ(box_.ReadFile("C:\\old\\y"), "file");
}

TEST_F(QuickQueriesTest, LinksInTheFolderAreFollowed) {
  box_.WriteFile("C:\\data\\a.txt", "a");
  stdfs::create_directory_symlink(box_.Host("C:\\data"), box_.Host("C:\\data\\loop"));
  stdfs::create_symlink(box_.Host("C:\\data\\a.txt"), box_.Host("C:\\data\\to_a"));
  stdfs::create_symlink(box_.Host("C:\\data\\gone"), box_.Host("C:\\data\\broken"));
  EXPECT_EQ(fs().Attributes("C:\\data\\loop"), kAttrDirectory);
  EXPECT_EQ(fs().Attributes("C:\\data\\to_a"), kAttrArchive);
  EXPECT_EQ(fs().Attributes("C:\\data\\broken"), kAttrArchive);  // the link itself
  EXPECT_TRUE(fs().FileExists("C:\\data\\loop\\a.txt"));
  std::uint64_t v1 = 0, i1 = 0, v2 = 0, i2 = 0;
  EXPECT_FALSE(fs().FolderIdentity("C:\\data\\broken", v1, i1));
  ASSERT_TRUE(fs().FolderIdentity("C:\\data\\loop", v1, i1));
  ASSERT_TRUE(fs().FolderIdentity("C:\\data", v2, i2));
  EXPECT_TRUE(v1 == v2 && i1 == i2);
}

}  // namespace
}  // namespace pikorem
