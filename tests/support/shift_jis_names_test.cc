// File services on a Shift-JIS system, with names whose second byte is that of
// '\' (0x5C): '表' 95 5C, 'ソ' 83 5C, '能' 94 5C. Such a byte must never be
// taken for a separator, neither as the last byte of a folder name nor inside
// a path. Runs where the core's text is Shift-JIS (a POSIX system with a
// Shift-JIS locale); elsewhere the system cannot name these files. On Windows
// the core's text is UTF-8, where no such byte arises: the same names are
// tried there by tests/windows/unicode_paths_test.cc.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "support/codepage.h"
#include "support/file_services.h"

namespace pikorem {
namespace {

using testing::Sandbox;

const std::string kHyo = "\x95\x5C";             // 表
const std::string kSo = "\x83\x5C";              // ソ
const std::string kNou = "\x94\x5C";             // 能
const std::string kSettei = "\x90\xDD\x92\xE8";  // 設定

std::vector<std::string> Names(FileServices& fs, const std::string& dir) {
  std::vector<std::string> names;
  DirEntry entry;
  for (auto search = fs.Search(dir); search->Next(entry);) {
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ShiftJisNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DetectSystemCodePage() != CodePage::kShiftJis) {
      GTEST_SKIP() << "the system's code page is not Shift-JIS";
    }
    saved_ = ActiveCodePage();
    SetActiveCodePage(CodePage::kShiftJis);
    box_ = std::make_unique<Sandbox>();
  }
  void TearDown() override {
    box_.reset();
    SetActiveCodePage(saved_);
  }
  FileServices& fs() { return box_->fs(); }

  CodePage saved_ = CodePage::kSingleByte;
  std::unique_ptr<Sandbox> box_;
};

TEST_F(ShiftJisNamesTest, SearchAndQueriesSeeTheNamesWhole) {
  const std::string folder = "C:\\" + kHyo;
  const std::string file = folder + "\\" + kSo + ".jpg";
  box_->WriteFile(file, "data");

  const std::vector<std::string> root = Names(fs(), "C:\\");
  EXPECT_NE(std::find(root.begin(), root.end(), kHyo), root.end());
  EXPECT_EQ(Names(fs(), folder), (std::vector<std::string>{kSo + ".jpg"}));
  EXPECT_TRUE(fs().FolderExists(folder));
  EXPECT_TRUE(fs().FileExists(file));
  EXPECT_NE(fs().FileAge(file), -1);
  EXPECT_FALSE(fs().FileExists(folder));
  EXPECT_EQ(fs().Attributes(file) & kAttrDirectory, 0u);
}

TEST_F(ShiftJisNamesTest, CreateFoldersKeepsATrailByteAtTheEnd) {
  // Ends in 0x5C twice over: the trail byte of '能' and a real '\'.
  ASSERT_TRUE(fs().CreateFolders("E:\\" + kHyo + "\\" + kNou + "\\").ok());
  EXPECT_EQ(Names(fs(), "E:"), (std::vector<std::string>{kHyo}));
  EXPECT_EQ(Names(fs(), "E:\\" + kHyo), (std::vector<std::string>{kNou}));
  // Ends in the trail byte alone: that folder, not one named by its lead byte.
  ASSERT_TRUE(fs().CreateFolders("D:\\" + kSo).ok());
  EXPECT_EQ(Names(fs(), "D:"), (std::vector<std::string>{kSo}));
}

TEST_F(ShiftJisNamesTest, CopyReplacesTheTargetAndLeavesNoTemporaryFile) {
  const std::string source = "C:\\" + kHyo + "\\" + kSo + ".jpg";
  const std::string target_dir = "E:\\" + kHyo + "\\" + kNou;
  const std::string target = target_dir + "\\" + kSo + ".jpg";
  box_->WriteFile(source, "new", 1600000000);
  box_->WriteFile(target, "old");

  ASSERT_TRUE(fs().CopyFile(source, target).ok());
  EXPECT_EQ(box_->ReadFile(target), "new");
  EXPECT_EQ(box_->ModTime(target), 1600000000);
  EXPECT_EQ(Names(fs(), target_dir), (std::vector<std::string>{kSo + ".jpg"}));
  EXPECT_TRUE(fs().Sync(target).ok());
}

TEST_F(ShiftJisNamesTest, WorkingFolderAndProfileKeepTheBytes) {
  const std::string folder = "E:\\" + kHyo;
  box_->MakeDir(folder);
  ASSERT_TRUE(fs().SetCurrentDir(folder).ok());
  EXPECT_EQ(fs().CurrentDir(), folder);

  const std::string ini = folder + "\\" + kSettei + ".ini";
  ASSERT_TRUE(fs().WriteProfileString(ini, "Dest", "Dir", folder).ok());
  EXPECT_EQ(fs().ReadProfileString(ini, "Dest", "Dir", "none"), folder);
  EXPECT_EQ(box_->ReadFile(ini), "[Dest]\r\nDir=" + folder + "\r\n");
  EXPECT_EQ(Names(fs(), folder), (std::vector<std::string>{kSettei + ".ini"}));
  ASSERT_TRUE(fs().SetCurrentDir("C:\\").ok());
}

}  // namespace
}  // namespace pikorem
