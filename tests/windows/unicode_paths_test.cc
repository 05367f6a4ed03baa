// Names and paths on Windows: the core's UTF-8 paths reach the system as
// UTF-16 in their long form, so names that no code page spells (accents
// beside their plain forms, Korean, an emoji's surrogate pair) are searched,
// queried and copied whole, and so are paths above 260 characters and names of
// 255 UTF-16 units. Runs in every code page (CP1252 and CP932).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "support/file_services.h"
#include "support/wide_text_windows.h"

// The interface's members CopyFile and WriteProfileString, not <windows.h>'s macros.
#undef CopyFile
#undef WriteProfileString

namespace pikorem {
namespace {

using testing::Sandbox;

TEST(WideTextTest, LongFormIsResolvedAsTheShortFormWas) {
  struct Case {
    const char* path;
    const wchar_t* long_path;
  };
  for (const Case& c : {
           Case{"C:\\My Documents\\a.jpg", L"\\\\?\\C:\\My Documents\\a.jpg"},
           Case{"C:\\\\*", L"\\\\?\\C:\\*"},  // a root's pattern, with its doubled separator
           Case{"E:\\Backup\\\\CDrive\\x", L"\\\\?\\E:\\Backup\\CDrive\\x"},
           Case{"C:/a/./b/../c", L"\\\\?\\C:\\a\\c"},
           Case{"\\\\srv\\share\\d\\x.jpg", L"\\\\?\\UNC\\srv\\share\\d\\x.jpg"},
           Case{"\\\\?\\C:\\kept\\.\\as is", L"\\\\?\\C:\\kept\\.\\as is"},
           Case{"C:\\사진\\😀.jpg", L"\\\\?\\C:\\\xC0AC\xC9C4\\\xD83D\xDE00.jpg"},
       }) {
    std::wstring long_path;
    ASSERT_TRUE(ToLongPath(c.path, long_path)) << c.path;
    EXPECT_EQ(long_path, c.long_path) << c.path;
  }
  std::wstring unused;
  EXPECT_FALSE(ToLongPath("C:\\\xFF.jpg", unused));  // not UTF-8
  EXPECT_FALSE(ToLongPath("", unused));
}

TEST(WideTextTest, Utf8AndUtf16RoundTripAndLoneSurrogatesAreTold) {
  const std::string text = "café Straße 한국 😀 简体 ソ表";
  std::wstring wide;
  ASSERT_TRUE(ToWide(text, wide));
  std::string back;
  ASSERT_TRUE(ToUtf8(wide, back));
  EXPECT_EQ(back, text);
  // Neither an unpaired surrogate nor an encoded one converts.
  EXPECT_FALSE(ToUtf8(L"a\xD800.jpg", back));
  EXPECT_EQ(back, "a\xEF\xBF\xBD.jpg");  // shown with U+FFFD
  EXPECT_FALSE(ToWide("a\xED\xA0\x80.jpg", wide));
  EXPECT_FALSE(ToWide("\xC0\xAF", wide));  // an overlong '/'
}

class UnicodePathsTest : public ::testing::Test {
 protected:
  FileServices& fs() { return box_.fs(); }
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    DirEntry entry;
    auto search = fs().Search(dir);
    while (search->Next(entry)) {
      EXPECT_TRUE(entry.unreadable.ok()) << entry.name;
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    EXPECT_TRUE(search->status().ok()) << dir << ": " << search->status().message();
    std::sort(names.begin(), names.end());
    return names;
  }

  Sandbox box_;
};

TEST_F(UnicodePathsTest, EveryNameIsSearchedQueriedAndCopiedWhole) {
  std::vector<std::string> names = {"café.jpg", "cafe.jpg", "Straße.jpg", "한국.jpg",
                                    "😀.jpg",    "简体.jpg", "ソ表.jpg",   "폴더"};
  for (const std::string& name : names) {
    if (name == "폴더") {
      box_.MakeDir("C:\\src\\" + name);
    } else {
      box_.WriteFile("C:\\src\\" + name, "data of " + name, 1600000000);
    }
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Names("C:\\src"), names);

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string source = "C:\\src\\" + name;
    const std::string target = "E:\\Backup\\" + name;
    if (name == "폴더") {
      EXPECT_TRUE(fs().FolderExists(source));
      EXPECT_FALSE(fs().FileExists(source));
      continue;
    }
    EXPECT_TRUE(fs().FileExists(source));
    EXPECT_NE(fs().FileAge(source), -1);
    EXPECT_EQ(fs().Attributes(source) & kAttrDirectory, 0u);
    ASSERT_TRUE(fs().CreateFolders("E:\\Backup").ok());
    ASSERT_TRUE(fs().CopyFile(source, target).ok());
    EXPECT_EQ(box_.ReadFile(target), "data of " + name);
    EXPECT_EQ(fs().FileAge(target), fs().FileAge(source));
  }
  // Case as the system compares names: the accented name is not the plain one.
  box_.WriteFile("C:\\case\\cafe.jpg", "plain");
  EXPECT_TRUE(fs().FileExists("C:\\CASE\\CAFE.JPG"));
  EXPECT_FALSE(fs().FileExists("C:\\case\\café.jpg"));
}

TEST_F(UnicodePathsTest, PathsAboveThreeHundredCharactersAndLongNamesWork) {
  std::string deep = "C:\\src";
  for (int i = 0; i < 3; ++i) deep += "\\" + std::string(100, static_cast<char>('a' + i));
  const std::string long_name = "한" + std::string(250, 'n') + ".jpg";  // 255 UTF-16 units
  std::wstring units;
  ASSERT_TRUE(ToWide(long_name, units));
  ASSERT_EQ(units.size(), 255u);

  box_.WriteFile(deep + "\\deep.jpg", "deep", 1600000000);
  const std::string target_folder = "E:\\Backup\\CDrive" + deep.substr(2);
  ASSERT_GT(target_folder.size() + 9, 300u);
  EXPECT_EQ(Names(deep), std::vector<std::string>{"deep.jpg"});
  EXPECT_TRUE(fs().FolderExists(deep));
  ASSERT_TRUE(fs().CreateFolders(target_folder).ok());
  ASSERT_TRUE(fs().CopyFile(deep + "\\deep.jpg", target_folder + "\\deep.jpg").ok());
  EXPECT_EQ(box_.ReadFile(target_folder + "\\deep.jpg"), "deep");
  EXPECT_EQ(fs().FileAge(target_folder + "\\deep.jpg"), fs().FileAge(deep + "\\deep.jpg"));

  // Host names are at most 255 bytes here: the Korean letter's 3 bytes and
  // 254 more make a name that Wine cannot keep, so the name is ASCII on disk
  // when it must be (the UTF-16 length is what the system counts).
  std::string name = long_name;
  if (!CreateDirectoryW(L"\\\\?\\C:\\probe", nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    FAIL() << "cannot make C:\\probe";
  }
  const HANDLE probe = CreateFileW((L"\\\\?\\C:\\probe\\" + units).c_str(), GENERIC_WRITE, 0,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    name = std::string(251, 'n') + ".jpg";
  } else {
    CloseHandle(probe);
  }
  box_.WriteFile("C:\\src\\" + name, "long");
  ASSERT_TRUE(fs().FileExists("C:\\src\\" + name));
  ASSERT_TRUE(fs().CopyFile("C:\\src\\" + name, "E:\\Backup\\" + name).ok());
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\" + name), "long");
  const std::vector<std::string> listed = Names("C:\\src");
  EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end());
}

// A name that UTF-8 cannot spell (a lone surrogate, which NTFS allows) is
// told as an entry whose name cannot be read, with its reason: never left out.
TEST_F(UnicodePathsTest, ANameWithALoneSurrogateIsReportedNotDropped) {
  box_.WriteFile("C:\\odd\\ok.jpg", "ok");
  const HANDLE odd = CreateFileW(L"\\\\?\\C:\\odd\\a\xD800.jpg", GENERIC_WRITE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (odd == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this file system takes no lone surrogate";
  CloseHandle(odd);
  // Where the host keeps the name some other way (Wine), the system may give
  // it back as another valid name: then it is just a name.
  std::vector<std::string> unreadable;
  std::vector<std::string> names;
  DirEntry entry;
  for (auto search = fs().Search("C:\\odd"); search->Next(entry);) {
    if (entry.name == "." || entry.name == "..") continue;
    (entry.unreadable.ok() ? names : unreadable).push_back(entry.name);
    if (!entry.unreadable.ok()) {
      EXPECT_EQ(entry.unreadable.code(), ERROR_NO_UNICODE_TRANSLATION);
      EXPECT_FALSE(entry.unreadable.message().empty());
    }
  }
  EXPECT_EQ(names.size() + unreadable.size(), 2u);
  EXPECT_NE(std::find(names.begin(), names.end(), "ok.jpg"), names.end());
  for (const std::string& name : unreadable) EXPECT_EQ(name, "a\xEF\xBF\xBD.jpg");
}

}  // namespace
}  // namespace pikorem
