// The drive map of the POSIX build, alone and through the file services.
#include "support/drive_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/sandbox.h"
#include "support/codepage.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/system_text.h"

namespace pikorem {
namespace {

// Builds the map shared by several tests below. F: lies inside E: and Z: is the host root, so one
// host path can lie in several mapped folders at once. E: is set with a final '/', which must not
// show up twice in the results: "E:\\x" gives "/media/me/USB/x".
DriveMap TestMap() {
  DriveMap map;
  map.Set('C', "/home/me");
  map.Set('E', "/media/me/USB/");
  map.Set('F', "/media/me/USB/photos");
  map.Set('Z', "/");
  return map;
}

// Runs each path through ToHost on the same map and checks both results, the host path and the
// last name. A path that names nothing gives "" for both. In "C:\\a\\.\\b\\..\\c" the '.' is
// dropped and '..' takes back 'b', which leaves "/home/me/a/c".
TEST(DriveMap, DrivePathsBecomeHostPaths) {
  const DriveMap map = TestMap();
  struct Case {
    const char* path;
    const char* host;
    const char* last_name;
  };
  for (const Case& c : {
           Case{"C:\\My Documents\\a.jpg", "/home/me/My Documents/a.jpg", "a.jpg"},
           Case{"c:\\Work", "/home/me/Work", "Work"},
           Case{"C:\\", "/home/me", ""},
           Case{"C:", "/home/me", ""},
           Case{"C:\\a\\", "/home/me/a/", "a"},
           Case{"C:\\a\\\\b", "/home/me/a/b", "b"},
           Case{"C:\\a\\.\\b\\..\\c", "/home/me/a/c", "c"},
           Case{"C:\\..\\..\\etc", "/home/me/etc", "etc"},  // never above the drive's root
           Case{"C:/a/b", "/home/me/a/b", "b"},
           Case{"E:\\x", "/media/me/USB/x", "x"},
           Case{"Z:\\srv\\photos", "/srv/photos", "photos"},
           Case{"Z:\\", "/", ""},
           Case{"/srv\\photos\\", "/srv/photos/", "photos"},
           Case{"/srv/.hidden", "/srv/.hidden", ".hidden"},
           Case{"relative\\name", "relative/name", "name"},
           Case{"D:\\unmapped", "", ""},
           Case{"\\\\server\\share\\a", "", ""},
           Case{"\\no drive", "", ""},
           Case{"", "", ""},
           // A ':' after the drive names nothing, as on Windows; a host path keeps it.
           Case{"C:\\Pics\\12:30.jpg", "", ""},
           Case{"E:\\Backup\\ImageDir\\A:\\x.jpg", "", ""},
           Case{"C::", "", ""},
           Case{"relative\\a:b", "", ""},
           Case{"/srv/12:30.jpg", "/srv/12:30.jpg", "12:30.jpg"},
       }) {
    // Starts with a value no case expects, so a path without a last name passes just when ToHost
    // clears the string itself.
    std::string last_name = "stale";
    EXPECT_EQ(map.ToHost(c.path, &last_name), c.host) << c.path;
    EXPECT_EQ(last_name, c.last_name) << c.path;
  }
}

// The reverse direction. "/media/me/USB/photos/2024/a.jpg" lies below the folders of Z:, E: and
// F:; F: has the longest, so the rest after it gives "F:\\2024\\a.jpg". A folder matches whole
// names, which is why "/media/me/USB/photos2" goes to E: and not to F:.
TEST(DriveMap, HostPathsTakeTheLongestMappedFolder) {
  const DriveMap map = TestMap();
  struct Case {
    const char* host;
    const char* path;
  };
  for (const Case& c : {
           Case{"/home/me/My Documents", "C:\\My Documents"},
           Case{"/home/me", "C:\\"},
           Case{"/home/me/", "C:\\"},
           Case{"/home/media", "Z:\\home\\media"},
           Case{"/home/meat", "Z:\\home\\meat"},  // a prefix of the name is no folder
           Case{"/media/me/USB/a", "E:\\a"},
           Case{"/media/me/USB/photos/2024/a.jpg", "F:\\2024\\a.jpg"},
           Case{"/media/me/USB/photos2", "E:\\photos2"},
           Case{"//home//me/./x/../y", "C:\\y"},
           Case{"/", "Z:\\"},
           Case{"/srv/a\\b", ""},   // a name with a backslash has no drive form
           Case{"/srv/12:30", ""},  // nor one with a colon
           Case{"relative", ""},
       }) {
    EXPECT_EQ(map.FromHost(c.host), c.path) << c.host;
  }
  // Without a letter for "/" a host path can lie outside all mapped folders. It then has no drive
  // form and the result is empty.
  DriveMap no_root;
  no_root.Set('C', "/home/me");
  EXPECT_EQ(no_root.FromHost("/srv/x"), "");
}

TEST(DriveMap, SetTakesOnlyAbsoluteFoldersAndLetters) {
  DriveMap map;
  // The letter is taken in either case and the final '/' is dropped, as the Folder and Letters
  // checks below show.
  EXPECT_TRUE(map.Set('d', "/data/"));
  EXPECT_EQ(map.Folder('D'), "/data");
  // A refused folder must leave the earlier mapping alone: D: still answers "/data" after all four
  // attempts.
  for (const char* bad : {"", "data", "~/data", "/a\\b"}) EXPECT_FALSE(map.Set('D', bad)) << bad;
  EXPECT_EQ(map.Folder('d'), "/data");
  EXPECT_FALSE(map.Set('1', "/x"));
  EXPECT_EQ(map.Letters(), "D");
  EXPECT_EQ(DriveMap::Defaults().Folder('Z'), "/");
}

// '表' is 0x95 0x5C in Shift-JIS: its trail byte is no separator.
TEST(DriveMap, TrailBytesAreNoSeparatorsInShiftJis) {
  // The active code page is shared by the whole process, so the test puts the old one back in its
  // last line. The checks between are EXPECT, not ASSERT, because a failing ASSERT would return
  // before that line and leave later tests with the wrong code page.
  const CodePage saved = ActiveCodePage();
  SetActiveCodePage(CodePage::kShiftJis);
  const DriveMap map = TestMap();
  const std::string name = "\x95\x5C";
  EXPECT_EQ(map.ToHost("C:\\" + name + "\\a"), "/home/me/" + name + "/a");
  EXPECT_EQ(map.FromHost("/home/me/" + name), "C:\\" + name);
  // The same two bytes read one by one end in 0x5C, a backslash. A host name with a backslash has
  // no drive form, so the result changes from a path to "".
  SetActiveCodePage(CodePage::kSingleByte);
  EXPECT_EQ(map.FromHost("/home/me/" + name), "");
  SetActiveCodePage(saved);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own sandbox and
// settings made in one test do not reach the next.
class DriveSettingsTest : public ::testing::Test {
 protected:
  FileServices& fs() { return box_.fs(); }
  testing::Sandbox box_;
};

TEST_F(DriveSettingsTest, TheDrivesSectionAddsAndReplacesLetters) {
  const std::string& root = box_.root();
  EXPECT_EQ(fs().ToNativePath("C:\\x"), root + "/c/x");
  EXPECT_EQ(fs().ToNativePath("Z:\\srv"), "/srv");

  // The section name and keys are in lower case and "f" has blanks around its value, yet all must
  // be understood. C: now shares its folder with D:. G: has a relative folder and H: an empty one,
  // so neither becomes a drive.
  box_.WriteSettings("[Source]\r\nDir=C:\\\r\n[drives]\r\nc=" + root + "/d\r\nf = " + root +
                     "/e/f/ \r\nG=relative\r\nH=\r\n");
  EXPECT_EQ(fs().ToNativePath("c:\\x"), root + "/d/x");
  EXPECT_EQ(fs().ToNativePath("F:\\x"), root + "/e/f/x");
  EXPECT_EQ(fs().ToNativePath("G:\\x"), "");
  EXPECT_EQ(fs().Drives(), (std::vector<std::string>{"C:", "D:", "E:", "F:", "Z:"}));
  // This path lies in the folders of both E: and F:, and the longer one wins. The next path is
  // outside "/e/f" and falls back to E:.
  EXPECT_EQ(fs().FromNativePath(root + "/e/f/y"), "F:\\y");
  EXPECT_EQ(fs().FromNativePath(root + "/e/y"), "E:\\y");
}

TEST_F(DriveSettingsTest, SandboxSettingsKeepTheSandboxLetters) {
  // These settings have no [Drives] section of their own, but the read below finds an entry for E:
  // in the file. Tests can therefore write settings without losing the sandbox letters.
  box_.WriteSettings("[Source]\r\nDir=C:\\My Documents");
  EXPECT_EQ(fs().ToNativePath("C:\\"), box_.root() + "/c");
  EXPECT_EQ(fs().ReadProfileString(box_.SettingsFile(), "Source", "Dir", ""), "C:\\My Documents");
  EXPECT_EQ(fs().ReadProfileString(box_.SettingsFile(), "Drives", "E", ""), box_.root() + "/e");
  // A letter given by the test replaces the sandbox's for that letter alone: E: moves to "/d"
  // while C: stays.
  box_.WriteSettings("[Drives]\nE=" + box_.root() + "/d\n");
  EXPECT_EQ(fs().ToNativePath("E:\\"), box_.root() + "/d");
  EXPECT_EQ(fs().ToNativePath("C:\\"), box_.root() + "/c");
}

TEST_F(DriveSettingsTest, MissingLettersAndNetworkPathsDoNotExist) {
  for (const char* path : {"Q:\\", "Q:\\a.txt", "\\\\server\\share", "\\\\server\\share\\a.txt"}) {
    EXPECT_EQ(fs().Attributes(path), kAttrInvalid) << path;
    EXPECT_FALSE(fs().FolderExists(path)) << path;
    EXPECT_FALSE(fs().FileExists(path)) << path;
    EXPECT_EQ(fs().FileAge(path), -1) << path;
    EXPECT_FALSE(fs().CreateFolders(std::string(path) + "\\sub").ok()) << path;
    EXPECT_FALSE(fs().SetCurrentDir(path).ok()) << path;
    EXPECT_FALSE(fs().Sync(path).ok()) << path;
  }
  // The source exists here, so the first copy can fail just for its target. The second has a
  // mapped target and fails for its source.
  box_.WriteFile("C:\\a.txt", "x");
  EXPECT_FALSE(fs().CopyFile("C:\\a.txt", "Q:\\a.txt").ok());
  EXPECT_FALSE(fs().CopyFile("\\\\server\\share\\a.txt", "E:\\a.txt").ok());
  EXPECT_EQ(fs().ReadProfileString("Q:\\p.ini", "S", "K", "d"), "d");
  EXPECT_FALSE(fs().WriteProfileString("Q:\\p.ini", "S", "K", "v").ok());
}

// A host name holding '\' is listed, but its drive path names something else.
TEST_F(DriveSettingsTest, HostNamesWithABackslashCountAsMissing) {
  // On the host this is one file named "a\\b.txt" in "dir". Read as a drive path, the same text
  // means "b.txt" in a folder "a", which does not exist. The file is made through the C++ library
  // because no drive path can name it.
  const std::string host = box_.root() + "/c/dir/a\\b.txt";
  std::filesystem::create_directories(box_.root() + "/c/dir");
  std::ofstream(host) << "x";
  bool listed = false;
  auto search = fs().Search("C:\\dir");
  DirEntry entry;
  while (search->Next(entry)) listed = listed || entry.name == "a\\b.txt";
  EXPECT_TRUE(listed);
  EXPECT_FALSE(fs().FileExists("C:\\dir\\a\\b.txt"));
  EXPECT_EQ(fs().Attributes("C:\\dir\\a\\b.txt"), kAttrInvalid);
  EXPECT_EQ(fs().FileAge("C:\\dir\\a\\b.txt"), -1);
  EXPECT_FALSE(fs().CopyFile("C:\\dir\\a\\b.txt", "E:\\b.txt").ok());
  EXPECT_FALSE(box_.Exists("E:\\b.txt"));
  EXPECT_EQ(fs().FromNativePath(host), "");
}

// A path with a ':' after its drive fails in every service, with a reason,
// even where a host folder of that name exists ('A:' below a type folder, from
// a source on drive A:).
TEST_F(DriveSettingsTest, AColonAfterTheDriveNamesNothing) {
  // The folder really exists on the host, so the failures below come from the rule about ':' and
  // not from a missing folder. The last check shows that neither call put anything into it.
  std::filesystem::create_directories(box_.root() + "/e/Backup/A:");
  box_.WriteFile("C:\\x.jpg", "x");
  const std::string folder = "E:\\Backup\\A:";
  EXPECT_EQ(fs().Attributes(folder), kAttrInvalid);
  EXPECT_FALSE(fs().FolderExists(folder));
  const Status made = fs().CreateFolders(folder + "\\sub");
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.message(), NotAPathReason());
  const Status copied = fs().CopyFile("C:\\x.jpg", folder + "\\x.jpg");
  EXPECT_FALSE(copied.ok());
  EXPECT_EQ(copied.message(), NotAPathReason());
  EXPECT_FALSE(fs().Search(folder)->status().ok());
  EXPECT_TRUE(std::filesystem::is_empty(box_.root() + "/e/Backup/A:"));
}

// A host path's names end at '/': its missing parents are made first, and one
// final '/' is ignored as a final '\\' is.
TEST_F(DriveSettingsTest, CreateFoldersMakesTheParentsOfAHostPath) {
  // The three forms are a plain path, one with a final '/', and one where a backslash separates
  // the names. The last must make "h5/h6", so the check turns '\\' into '/' before it looks at the
  // host.
  for (const char* below : {"/d/h1/h2", "/d/h3/h4/", "/d/h5\\h6"}) {
    const std::string host = box_.root() + below;
    EXPECT_TRUE(fs().CreateFolders(host).ok()) << below;
    std::string made = host;
    std::replace(made.begin(), made.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::is_directory(made)) << below;
  }
}

TEST_F(DriveSettingsTest, PathsFromTheRootOfTheCurrentDrive) {
  // The working folder belongs to the whole process, so it is saved here and set back at the end.
  const std::filesystem::path saved = std::filesystem::current_path();
  box_.MakeDir("D:\\x\\y");
  ASSERT_TRUE(fs().SetCurrentDir("D:\\x\\y").ok());
  // A path that starts with one backslash takes its drive from the working folder. That is D: now,
  // so "\\x" means "D:\\x", whatever the folder's depth.
  EXPECT_EQ(fs().ToNativePath("\\x"), box_.root() + "/d/x");
  EXPECT_TRUE(fs().FolderExists("\\x\\y"));
  EXPECT_EQ(fs().FromNativePath("z"), "D:\\x\\y\\z");  // relative to the working folder
  std::filesystem::current_path(saved);
}

TEST_F(DriveSettingsTest, TheSettingsFileIsFoundThroughTheMapInForce) {
  // The sandbox's own settings file lives on its C:, which the default map does not know.
  fs().ApplySettings(box_.SettingsFile());
  EXPECT_EQ(fs().ToNativePath("E:\\"), box_.root() + "/e");
  fs().ApplySettings("C:\\missing.ini");
  // ApplySettings starts from the defaults each time and does not add to the letters of the last
  // file. A missing file therefore takes E: away again.
  EXPECT_EQ(fs().ToNativePath("E:\\"), "");  // back to the defaults
  EXPECT_EQ(fs().ToNativePath("Z:\\"), "/");
}

}  // namespace
}  // namespace pikorem
