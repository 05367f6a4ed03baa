// The parameters dialog's editing: live values, destination, 登録, the source
// folder buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "engine/sys_text.h"
#include "front/destination_list.h"
#include "front/param_editor.h"
#include "support/error.h"

namespace pikorem::testing {
namespace {

using Lines = std::vector<std::string>;

class ParamEditorTest : public ::testing::Test {
 protected:
  // The path must be set before a test loads or saves, so that both work on the sandbox's settings
  // file.
  ParamEditorTest() { editor.Model().set_settings_file(box.SettingsFile()); }
  // The settings file as it stands (the drive map, where there is one).
  std::string Settings() {
    // Tests that add settings append to this text, because replacing the file would lose the drive
    // map.
    return box.Exists(box.SettingsFile()) ? box.ReadFile(box.SettingsFile()) : std::string();
  }
  std::string Read(const char* section, const char* key) {
    // Reads the file itself rather than the model, so a test sees what was really saved. The
    // default tells a key that is absent from one that is empty.
    return box.fs().ReadProfileString(box.SettingsFile(), section, key, "<missing>");
  }
  // The error text of `action`, or "<none>".
  template <typename Action>
  std::string ErrorOf(Action action) {
    // Only Error is turned into text; an exception of another type leaves the helper and fails the
    // test.
    try {
      action();
    } catch (const Error& error) {
      return error.what();
    }
    return "<none>";
  }

  // Declared before the editor, which is built on this sandbox's file services: members are
  // constructed in this order and destroyed in reverse.
  Sandbox box;
  front::ParamEditor editor{box.fs()};
};

TEST_F(ParamEditorTest, BeforeLoadingTheValuesAreTheLayouts) {
  const ParamModel& m = editor.Model();
  EXPECT_EQ(m.folder[0], "FolderName1");
  EXPECT_EQ(m.folder[8], "FolderName9");
  EXPECT_EQ(m.policy, -1);
  EXPECT_EQ(m.source_dir, "");
  EXPECT_EQ(m.enabled, (std::array<bool, kCategoryCount>{}));
}

TEST_F(ParamEditorTest, EditsAreLiveAndOnlyTheOthersListBeforeSaving) {
  editor.Load();
  editor.SetEnabled(2, true);
  // The list has a comma before its first extension as well.
  EXPECT_EQ(editor.Model().GetExtList(), ",.wav,.mp3,.wma");
  // An edited list of categories 1 to 8 waits for 登録; "Others" does not.
  editor.SetExtEdit(2, ".ogg");
  EXPECT_EQ(editor.Model().GetExtList(), ",.wav,.mp3,.wma");
  editor.SetEnabled(8, true);
  editor.SetExtEdit(8, ".txt");
  // The edit of category 8 shows without a save, and its extensions follow those of category 2,
  // still the old ones.
  EXPECT_EQ(editor.Model().GetExtList(), ",.wav,.mp3,.wma,.txt");
  editor.SetFolder(8, "Texts");
  // The extension is found in either case: '.TXT' matches the edited '.txt'.
  EXPECT_EQ(editor.Model().GetFolderName(".TXT"), "Texts");
  editor.SetPolicy(3);
  editor.SetSourceDir("C:\\Music");
  editor.Save();
  // Saving brings the waiting edit into the live list, where '.ogg' replaces all three old
  // extensions.
  EXPECT_EQ(editor.Model().GetExtList(), ",.ogg,.txt");
  EXPECT_EQ(Read("Source", "Music"), "On");
  EXPECT_EQ(Read("Source", "Dir"), "C:\\Music");
  // The file counts policies from one and the model from zero, so policy 3 is stored as 4.
  EXPECT_EQ(Read("Dest", "Same"), "4");
  EXPECT_EQ(Read("Folder", "Others"), "Texts");
  EXPECT_EQ(Read("Ext", "Music"), ".ogg");
}

TEST_F(ParamEditorTest, AFailedSaveNamesTheSettingsFile) {
  editor.Load();
  editor.SetSourceDir("C:\\a\nC:\\b");  // a value a profile line cannot hold
  EXPECT_EQ(ErrorOf([&] { editor.Save(); }), box.SettingsFile() + Sys(" に書き込めません"));
  // The part before the line break must not be stored either; the key stays absent.
  EXPECT_EQ(Read("Source", "Dir"), "<missing>");
}

TEST_F(ParamEditorTest, LoadingPassesItsErrorOn) {
#ifdef _WIN32
  // GTEST_SKIP returns from the test body, so the removal of the C: folder below is not reached on
  // Windows.
  GTEST_SKIP() << "C:\\ holds the system; it cannot be taken away";
#endif
  // Neither the saved destination nor "C:\" can be made current.
  box.WriteSettings(Settings() + "\n[Dest]\nDir=Q:\\Nowhere\n");
  // Removes the host folder behind C:\, which takes away the fallback once the saved destination
  // has failed.
  std::filesystem::remove_all(box.Host("C:\\"));
  EXPECT_NE(ErrorOf([&] { editor.Load(); }), "<none>");
  // Loading stopped before the type folders.
  EXPECT_EQ(editor.Model().folder[0], "FolderName1");
}

TEST_F(ParamEditorTest, TheDestinationChangesOnlyToAFolderThatOpens) {
  editor.Load();
  box.MakeDir("E:\\Backup\\Sub");
  editor.OpenDestination("E:\\Backup");
  EXPECT_EQ(editor.Model().destination(), "E:\\Backup");
  EXPECT_EQ(ErrorOf([&] { editor.OpenDestination("E:\\Missing"); }),
            "E:\\Missing" + Sys(" を開けません"));
  // A failed open leaves the earlier destination in place.
  EXPECT_EQ(editor.Model().destination(), "E:\\Backup");
  editor.ChooseDrive("D:");
  // A drive is chosen without a backslash, but the destination becomes its root with one.
  EXPECT_EQ(editor.Model().destination(), "D:\\");

  // The directory list: the drive root, the open folders, then the subfolders.
  std::vector<std::string> shown;
  // Each row is flattened to depth, '*' for the current folder or a blank, name and path:
  // '1*Backup|E:\Backup' is the open folder one level below the root.
  for (const front::FolderRow& row : front::DirectoryRows(box.fs(), "E:\\Backup")) {
    shown.push_back(std::to_string(row.depth) + (row.current ? "*" : " ") + row.name + "|" +
                    row.path);
  }
  EXPECT_EQ(shown, (Lines{"0 E:\\|E:\\", "1*Backup|E:\\Backup", "2 Sub|E:\\Backup\\Sub"}));
  std::vector<std::string> drives;
  for (const front::DriveItem& item : front::DriveItems(box.fs())) drives.push_back(item.drive);
  // Only the presence of E: is checked, so other drives in the list do not matter.
  EXPECT_NE(std::find(drives.begin(), drives.end(), "E:"), drives.end());
}

TEST_F(ParamEditorTest, APickedFolderIsAddedAfterAComma) {
  box.MakeDir("D:\\Photos");
  // The folder is handed over as a native path and must arrive in the text in its drive form.
  const std::string picked = box.fs().ToNativePath("D:\\Photos");
  editor.SetSourceDir("");
  // An empty text takes the folder without a leading comma.
  EXPECT_EQ(editor.AddSourceFolder(picked), "D:\\Photos");
  editor.SetSourceDir("C:\\My Documents");
  EXPECT_EQ(editor.AddSourceFolder(picked), "C:\\My Documents,D:\\Photos");
  // Added again without looking, in the order of adding.
  EXPECT_EQ(editor.AddSourceFolder(picked), "C:\\My Documents,D:\\Photos,D:\\Photos");
  // The returned text is also the live value, so no further SetSourceDir is needed.
  EXPECT_EQ(editor.Model().source_dir, "C:\\My Documents,D:\\Photos,D:\\Photos");
}

TEST_F(ParamEditorTest, TheSourceListIsTheLiveTextAsCommaToListSplitsIt) {
  // With commas, items lose the blanks around them and the empty one after the last comma is
  // dropped. A text without a comma stays whole, blanks included, so an empty text gives one empty
  // item rather than none. The '|' does not split.
  const struct {
    const char* text;
    Lines lines;
  } kCases[] = {
      {"C:\\My Documents, D:\\Photos ,", {"C:\\My Documents", "D:\\Photos"}},
      {"", {""}},
      {" C:\\Data|Files ", {" C:\\Data|Files "}},
  };
  for (const auto& c : kCases) {
    editor.SetSourceDir(c.text);
    EXPECT_EQ(editor.SourceList(), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace pikorem::testing
