// What the Win32 file services add to the common contract: names that Win32
// would read as patterns, leftovers of an interrupted copy or settings write,
// and flushing files that are read-only.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "support/file_services.h"

// The interface's members CopyFile and WriteProfileString, not <windows.h>'s macros.
#undef CopyFile
#undef WriteProfileString

namespace pikorem {
namespace {

using testing::Sandbox;

class WindowsFileServicesTest : public ::testing::Test {
 protected:
  FileServices& fs() { return box_.fs(); }
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    DirEntry entry;
    for (auto search = fs().Search(dir); search->Next(entry);) {
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    return names;
  }
  void SetReadOnly(const std::string& path) {
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  }

  Sandbox box_;
};

TEST_F(WindowsFileServicesTest, PatternCharactersNameNoFile) {
  box_.WriteFile("C:\\Data\\ab.jpg", "x", 1600000000);
  for (const char* pattern : {"C:\\Data\\a*.jpg", "C:\\Data\\a?.jpg", "C:\\Data\\*"}) {
    SCOPED_TRACE(pattern);
    EXPECT_FALSE(fs().FileExists(pattern));
    EXPECT_EQ(fs().FileAge(pattern), -1);
  }
  EXPECT_TRUE(fs().FileExists("C:\\Data\\ab.jpg"));
}

// A name proves nothing: a file named like a temporary may be a backed-up
// one, and a leftover of a crash carries no mark of its own. None is removed,
// held or not; the copy beside them does not disturb them.
TEST_F(WindowsFileServicesTest, FilesNamedLikeTemporariesAreNeverRemoved) {
  box_.WriteFile("C:\\src.jpg", "new");
  box_.WriteFile("E:\\Backup\\a.jpg", "old");
  // Read-only, as the data of a read-only source would be.
  box_.WriteFile("E:\\Backup\\.pikorem-77-0123abcd.tmp", "half");
  SetReadOnly("E:\\Backup\\.pikorem-77-0123abcd.tmp");
  box_.WriteFile("E:\\Backup\\.pikorem-78-0123abcd.tmp", "in use");
  const HANDLE live = CreateFileA("E:\\Backup\\.pikorem-78-0123abcd.tmp", GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(live, INVALID_HANDLE_VALUE);
  const std::vector<std::string> all = {".pikorem-77-0123abcd.tmp", ".pikorem-78-0123abcd.tmp",
                                        "a.jpg"};

  ASSERT_TRUE(fs().ClearStaleTemporaries("E:\\Backup").ok());
  ASSERT_TRUE(fs().CopyFile("C:\\src.jpg", "E:\\Backup\\a.jpg").ok());
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\a.jpg"), "new");
  std::vector<std::string> names = Names("E:\\Backup");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, all);

  CloseHandle(live);
  ASSERT_TRUE(fs().ClearStaleTemporaries("E:\\Backup\\").ok());
  names = Names("E:\\Backup");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, all);
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\.pikorem-77-0123abcd.tmp"), "half");
  EXPECT_FALSE(fs().ClearStaleTemporaries("E:\\Missing").ok());
  SetFileAttributesA("E:\\Backup\\.pikorem-77-0123abcd.tmp", FILE_ATTRIBUTE_NORMAL);
}

// A source on drive A: maps below a folder 'A:', which names nothing.
TEST_F(WindowsFileServicesTest, AColonAfterTheDriveFailsWithAReason) {
  box_.WriteFile("C:\\x.jpg", "x");
  const Status made = fs().CreateFolders("E:\\Backup\\A:\\sub");
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.code(), ERROR_INVALID_NAME);
  const Status copied = fs().CopyFile("C:\\x.jpg", "E:\\Backup\\A:\\x.jpg");
  EXPECT_FALSE(copied.ok());
  EXPECT_EQ(copied.code(), ERROR_INVALID_NAME);
  EXPECT_FALSE(copied.message().empty());
  EXPECT_EQ(fs().Attributes("E:\\Backup\\A:"), kAttrInvalid);
}

TEST_F(WindowsFileServicesTest, CopyToANameTooLongForTheUsualTemporaryName) {
  const std::string name = std::string(246, 'n') + ".jpg";  // 250 bytes: the longest names
  box_.WriteFile("C:\\src.jpg", "new");
  box_.WriteFile("E:\\" + name, "old");

  ASSERT_TRUE(fs().CopyFile("C:\\src.jpg", "E:\\" + name).ok());
  EXPECT_EQ(box_.ReadFile("E:\\" + name), "new");
  EXPECT_EQ(Names("E:"), (std::vector<std::string>{name}));
}

TEST_F(WindowsFileServicesTest, ReadOnlyCopiesAreSyncedAndStayReadOnly) {
  box_.WriteFile("C:\\ro.jpg", "data");
  SetReadOnly("C:\\ro.jpg");
  ASSERT_TRUE(fs().CopyFile("C:\\ro.jpg", "E:\\ro.jpg").ok());
  box_.WriteFile("C:\\gone.jpg", "data");
  ASSERT_TRUE(fs().CopyFile("C:\\gone.jpg", "E:\\gone.jpg").ok());
  ASSERT_TRUE(DeleteFileA("E:\\gone.jpg"));  // removed before the sync: nothing to keep

  EXPECT_TRUE(fs().Sync("E:\\").ok());
  EXPECT_EQ(fs().Attributes("E:\\ro.jpg") & kAttrReadOnly, kAttrReadOnly);
  EXPECT_EQ(box_.ReadFile("E:\\ro.jpg"), "data");
  SetFileAttributesA("C:\\ro.jpg", FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA("E:\\ro.jpg", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileServicesTest, SettingsWritesGoThroughACopy) {
  const std::string ini = "C:\\Tools\\Pikorem.Ini";
  box_.WriteFile(ini, "; kept\r\n[Dest]\r\nDir=C:\\\r\n");
  // Named like a temporary, but no proof of one: it stays.
  box_.WriteFile("C:\\Tools\\.pikorem-77-0123abcd.tmp", "[Dest]\r\nDir=half a write\r\n");
  const std::vector<std::string> both = {".pikorem-77-0123abcd.tmp", "Pikorem.Ini"};

  ASSERT_TRUE(fs().WriteProfileString(ini, "Dest", "Dir", "E:\\Backup").ok());
  EXPECT_EQ(box_.ReadFile(ini), "; kept\r\n[Dest]\r\nDir=E:\\Backup\r\n");
  std::vector<std::string> names = Names("C:\\Tools");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, both);

  // What would not read back is refused, as on every system.
  for (const char* key : {"", "a=b", ";x", "[x"}) {
    EXPECT_FALSE(fs().WriteProfileString(ini, "Dest", key, "v").ok()) << key;
  }
  EXPECT_FALSE(fs().WriteProfileString(ini, " ", "Dir", "v").ok());

  SetReadOnly(ini);
  EXPECT_FALSE(fs().WriteProfileString(ini, "Dest", "Dir", "D:\\").ok());
  EXPECT_EQ(fs().ReadProfileString(ini, "Dest", "Dir", ""), "E:\\Backup");
  names = Names("C:\\Tools");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, both);
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileServicesTest, DrivesAndPathsAreTheSystemsOwn) {
  const std::vector<std::string> drives = fs().Drives();
  for (const char* letter : {"C:", "D:", "E:"}) {
    EXPECT_NE(std::find(drives.begin(), drives.end(), letter), drives.end()) << letter;
  }
  ASSERT_TRUE(fs().SetCurrentDir("e:\\").ok());
  EXPECT_EQ(fs().CurrentDir(), "E:\\");
  const std::string exe = fs().ExecutablePath();
  EXPECT_EQ(exe.substr(exe.size() - 4), ".exe");
  EXPECT_EQ(fs().FromNativePath(exe), exe);
  EXPECT_EQ(fs().ToNativePath("E:\\x"), "E:\\x");
  ASSERT_TRUE(fs().SetCurrentDir("C:\\").ok());
}

}  // namespace
}  // namespace pikorem
