// Destination mapping: destination folder, type folder, drive folder and the
// source path below its drive.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_fixture.h"

namespace pikorem::testing {
namespace {

// Checks how a source path becomes a target path, first the drive part alone and then the whole
// mapping with the type folder chosen by extension. Drives C to Z give an upper-case letter plus
// "Drive"; other drives and network shares are kept as written, and a path without a drive gives
// an empty part. MakeDestPath joins the parts as they are, and NormalDestPath then reduces the
// doubled separators that empty parts leave behind.
TEST(GetDriveFolderTest, TableOfDrives) {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const std::string upper = std::string(1, letter) + ":";
    const std::string lower = std::string(1, static_cast<char>(letter + 32)) + ":";
    EXPECT_EQ(BackupEngine::GetDriveFolder(upper), std::string(1, letter) + "Drive");
    EXPECT_EQ(BackupEngine::GetDriveFolder(lower + "\\Work\\a.jpg"),
              std::string(1, letter) + "Drive");
  }
  const struct {
    const char* text;
    const char* folder;
  } kCases[] = {
      {"A:", "A:"},        {"a:", "a:"},
      {"b:\\x", "b:"},     {"\\\\srv\\share\\d\\x.jpg", "\\\\srv\\share"},
      {"Work\\a.jpg", ""}, {"", ""},
      {"1:\\x", "1:"},     {"[:", "[:"},
  };
  for (const auto& c : kCases) EXPECT_EQ(BackupEngine::GetDriveFolder(c.text), c.folder) << c.text;
}

class DestPathTest : public EngineTest {
 protected:
  void SetUp() override { UseDestination("E:\\Backup"); }
};

TEST_F(DestPathTest, MapsSourcesBelowTypeAndDriveFolders) {
  // The rest is 305 characters long, beyond the classic Windows path limit of 260, so a fixed
  // buffer of that size would show up as a cut name.
  const std::string long_rest = std::string(150, 'a') + "\\" + std::string(150, 'b') + ".jpg";
  // README has no extension, so its type folder is empty and two separators meet; normalising
  // leaves one. Before srv three separators meet, the joining one and the share's own two, and
  // these come down to two, not one.
  const struct {
    const char* source;
    std::string made;    // before normalisation
    std::string normal;  // what the copy phase uses
  } kCases[] = {
      {"C:\\My Documents\\photo\\a.jpg", "E:\\Backup\\ImageDir\\CDrive\\My Documents\\photo\\a.jpg",
       "E:\\Backup\\ImageDir\\CDrive\\My Documents\\photo\\a.jpg"},
      {"c:\\Work\\Sheet.XLS", "E:\\Backup\\ExcelDir\\CDrive\\Work\\Sheet.XLS",
       "E:\\Backup\\ExcelDir\\CDrive\\Work\\Sheet.XLS"},
      {"C:\\Work\\README", "E:\\Backup\\\\CDrive\\Work\\README",
       "E:\\Backup\\CDrive\\Work\\README"},
      {"C:\\Work\\notes.txt", "E:\\Backup\\txt\\CDrive\\Work\\notes.txt",
       "E:\\Backup\\txt\\CDrive\\Work\\notes.txt"},
      {"C:\\\\x.jpg", "E:\\Backup\\ImageDir\\CDrive\\\\x.jpg",
       "E:\\Backup\\ImageDir\\CDrive\\x.jpg"},
      {"A:\\x.jpg", "E:\\Backup\\ImageDir\\A:\\x.jpg", "E:\\Backup\\ImageDir\\A:\\x.jpg"},
      {"\\\\srv\\share\\d\\x.jpg", "E:\\Backup\\ImageDir\\\\\\srv\\share\\d\\x.jpg",
       "E:\\Backup\\ImageDir\\\\srv\\share\\d\\x.jpg"},
      // Nothing of a path without a drive is lost.
      {"Work\\a.jpg", "E:\\Backup\\ImageDir\\\\Work\\a.jpg", "E:\\Backup\\ImageDir\\Work\\a.jpg"},
      {"C:foo\\x.jpg", "E:\\Backup\\ImageDir\\CDrive\\foo\\x.jpg",
       "E:\\Backup\\ImageDir\\CDrive\\foo\\x.jpg"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(engine.MakeDestPath(c.source), c.made) << c.source;
    EXPECT_EQ(engine.NormalDestPath(c.source), c.normal) << c.source;
  }
  // The whole rest, however long: a cut would send different files to one target.
  const std::string source = "D:\\" + long_rest;
  EXPECT_EQ(engine.NormalDestPath(source), "E:\\Backup\\ImageDir\\DDrive\\" + long_rest);
}

TEST_F(DestPathTest, ReadsTheParametersAtEachCall) {
  // A destination that is a drive root already ends in a separator, and no second one is added
  // before the type folder.
  UseDestination("E:\\");
  EXPECT_EQ(engine.MakeDestPath("D:\\pic\\a.gif"), "E:\\ImageDir\\DDrive\\pic\\a.gif");
  // An empty folder name drops the type level: the joined path has a doubled separator, and the
  // normal one goes straight from E: to CDrive.
  params.folder[0] = "";
  EXPECT_EQ(engine.MakeDestPath("C:\\x\\a.jpg"), "E:\\\\CDrive\\x\\a.jpg");
  EXPECT_EQ(engine.NormalDestPath("C:\\x\\a.jpg"), "E:\\CDrive\\x\\a.jpg");
  // "Others" takes its live list: an extension listed there maps to FolderName9.
  params.ext_edit[8] = ".pas,.jpg";
  params.folder[8] = "Mine";
  // The list is matched without regard to case, so .JPG finds .jpg and gives "Mine", not the empty
  // name set for folder[0] above. An extension such as .txt, which is not listed there, still
  // gives a folder named after itself without the dot.
  EXPECT_EQ(engine.GetTypeFolder("C:\\x\\a.JPG"), "Mine");
  EXPECT_EQ(engine.GetTypeFolder("C:\\x\\a.txt"), "txt");
}

}  // namespace
}  // namespace pikorem::testing
