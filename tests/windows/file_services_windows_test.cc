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

TEST_F(WindowsFileServicesTest, CopyClearsTheLeftoverOfAnInterruptedCopy) {
  box_.WriteFile("C:\\src.jpg", "new");
  box_.WriteFile("E:\\Backup\\a.jpg", "old");
  // What a copy cut off by a crash leaves: read-only, as the data of a
  // read-only source would be.
  box_.WriteFile("E:\\Backup\\.a.jpg.pikorem-tmp", "half");
  SetReadOnly("E:\\Backup\\.a.jpg.pikorem-tmp");

  ASSERT_TRUE(fs().CopyFile("C:\\src.jpg", "E:\\Backup\\a.jpg"));
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\a.jpg"), "new");
  EXPECT_EQ(Names("E:\\Backup"), (std::vector<std::string>{"a.jpg"}));
}

TEST_F(WindowsFileServicesTest, CopyToANameTooLongForTheUsualTemporaryName) {
  const std::string name = std::string(246, 'n') + ".jpg";  // 250 bytes: the longest names
  box_.WriteFile("C:\\src.jpg", "new");
  box_.WriteFile("E:\\" + name, "old");

  ASSERT_TRUE(fs().CopyFile("C:\\src.jpg", "E:\\" + name));
  EXPECT_EQ(box_.ReadFile("E:\\" + name), "new");
  EXPECT_EQ(Names("E:"), (std::vector<std::string>{name}));
}

TEST_F(WindowsFileServicesTest, ReadOnlyCopiesAreSyncedAndStayReadOnly) {
  box_.WriteFile("C:\\ro.jpg", "data");
  SetReadOnly("C:\\ro.jpg");
  ASSERT_TRUE(fs().CopyFile("C:\\ro.jpg", "E:\\ro.jpg"));
  box_.WriteFile("C:\\gone.jpg", "data");
  ASSERT_TRUE(fs().CopyFile("C:\\gone.jpg", "E:\\gone.jpg"));
  ASSERT_TRUE(DeleteFileA("E:\\gone.jpg"));  // removed before the sync: nothing to keep

  EXPECT_TRUE(fs().Sync("E:\\"));
  EXPECT_EQ(fs().Attributes("E:\\ro.jpg") & kAttrReadOnly, kAttrReadOnly);
  EXPECT_EQ(box_.ReadFile("E:\\ro.jpg"), "data");
  SetFileAttributesA("C:\\ro.jpg", FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA("E:\\ro.jpg", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileServicesTest, SettingsWritesGoThroughACopy) {
  const std::string ini = "C:\\Tools\\Pikorem.Ini";
  box_.WriteFile(ini, "; kept\r\n[Dest]\r\nDir=C:\\\r\n");
  box_.WriteFile(ini + ".pikorem-tmp", "[Dest]\r\nDir=half a write\r\n");

  ASSERT_TRUE(fs().WriteProfileString(ini, "Dest", "Dir", "E:\\Backup"));
  EXPECT_EQ(box_.ReadFile(ini), "; kept\r\n[Dest]\r\nDir=E:\\Backup\r\n");
  EXPECT_EQ(Names("C:\\Tools"), (std::vector<std::string>{"Pikorem.Ini"}));

  // What would not read back is refused, as on every system.
  for (const char* key : {"", "a=b", ";x", "[x"}) {
    EXPECT_FALSE(fs().WriteProfileString(ini, "Dest", key, "v")) << key;
  }
  EXPECT_FALSE(fs().WriteProfileString(ini, " ", "Dir", "v"));

  SetReadOnly(ini);
  EXPECT_FALSE(fs().WriteProfileString(ini, "Dest", "Dir", "D:\\"));
  EXPECT_EQ(fs().ReadProfileString(ini, "Dest", "Dir", ""), "E:\\Backup");
  EXPECT_EQ(Names("C:\\Tools"), (std::vector<std::string>{"Pikorem.Ini"}));
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileServicesTest, DrivesAndPathsAreTheSystemsOwn) {
  const std::vector<std::string> drives = fs().Drives();
  for (const char* letter : {"C:", "D:", "E:"}) {
    EXPECT_NE(std::find(drives.begin(), drives.end(), letter), drives.end()) << letter;
  }
  ASSERT_TRUE(fs().SetCurrentDir("e:\\"));
  EXPECT_EQ(fs().CurrentDir(), "E:\\");
  const std::string exe = fs().ExecutablePath();
  EXPECT_EQ(exe.substr(exe.size() - 4), ".exe");
  EXPECT_EQ(fs().FromNativePath(exe), exe);
  EXPECT_EQ(fs().ToNativePath("E:\\x"), "E:\\x");
  ASSERT_TRUE(fs().SetCurrentDir("C:\\"));
}

}  // namespace
}  // namespace pikorem
