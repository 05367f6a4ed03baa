/*
 * Checks the settings model from start-up through loading, editing and saving, on settings files
 * in a sandbox. The fixture writes a file, moves the process into a known folder and builds a
 * model there; the tests then compare the model's fields or read the file back. The destination
 * and the process's working directory move together, so the folder has to be set before a model is
 * made. Loading and saving go through the sections in the order Source, Dest, Folder, Ext, and
 * several tests use that order to show what is done, and what is untouched, when a step fails.
 */
#include "params/params.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "support/error.h"
#include "support/system_text.h"

namespace pikorem {
namespace {

using Lines = std::vector<std::string>;
using testing::Sandbox;

// Settings files of these tests live on D: (a sandbox folder of its own), so the
// sandbox's own settings file with its drive map is left as it is.
constexpr char kParams[] = "D:\\Pikorem.Ini";

// In slot order, 0 to 8, like kCategories and the model's enabled, folder and ext_edit. ext_list
// is indexed by category number instead: slot 0 is ext_list[1], slot 7 is ext_list[8] and the last
// slot is ext_list[99].
const char* const kDefaultFolders[] = {"ImageDir",  "AnimationDir", "MusicDir",
                                       "ExcelDir",  "WordDir",      "PowerPointDir",
                                       "AccessDir", "AcrobatDir",   "OthersDir"};
const char* const kDefaultExts[] = {".jpg,.jpeg,.gif,.bmp,.tif",
                                    ".rm,.avi,.wmv,.mpg,.mpeg",
                                    ".wav,.mp3,.wma",
                                    ".xls",
                                    ".doc",
                                    ".ppt",
                                    ".mdb",
                                    ".pdf",
                                    ".pas"};

// A sandbox per test; the process's working directory, which the model moves,
// is put back afterwards so no later test starts inside a removed folder.
class ParamsTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the process has left the sandbox by the time box_
  // goes away.
  void TearDown() override { std::filesystem::current_path(saved_cwd_); }

  // A model as at start-up, with its working directory at `start` first.
  ParamModel NewModel(const std::string& start = "D:\\") {
    // The order matters: the folder must exist to be made current, and the model takes its first
    // destination from the current folder when it is built. Naming the settings file reads nothing
    // yet; that is left to LoadParams.
    box_.MakeDir(start);
    EXPECT_TRUE(box_.fs().SetCurrentDir(start).ok());
    ParamModel model(box_.fs());
    model.set_settings_file(kParams);
    return model;
  }

  ParamModel LoadFrom(const std::string& ini_text) {
    box_.WriteFile(kParams, ini_text);
    ParamModel model = NewModel();
    model.LoadParams();
    return model;
  }

  // The non-empty lines of a settings file, without line-end bytes.
  Lines SettingsLines(const std::string& path = kParams) const {
    std::istringstream in(box_.ReadFile(path));
    Lines lines;
    for (std::string line; std::getline(in, line);) {
      // getline leaves the `\r` of a `\r\n` line end on the line; without this, comparisons would
      // depend on the kind of line end written.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  std::string Read(const std::string& section, const std::string& key) {
    // The fallback text tells a key that is not there (`<missing>`) from a key with an empty value
    // (an empty string).
    return box_.fs().ReadProfileString(kParams, section, key, "<missing>");
  }

  // Declared before box_, so it is taken before the sandbox exists.
  std::filesystem::path saved_cwd_ = std::filesystem::current_path();
  Sandbox box_;
};

// A policy of -1 means that none is selected. The folder names count from 1 while the slots count
// from 0.
TEST_F(ParamsTest, BeforeLoadingTheModelShowsTheDialogLayout) {
  ParamModel model = NewModel("D:\\Start");
  EXPECT_EQ(model.destination(), "D:\\Start");
  for (int i = 0; i < kCategoryCount; ++i) {
    EXPECT_FALSE(model.enabled[i]);
    EXPECT_EQ(model.ext_edit[i], "");
    EXPECT_EQ(model.folder[i], "FolderName" + std::to_string(i + 1));
  }
  EXPECT_EQ(model.source_dir, "");
  EXPECT_EQ(model.policy, -1);
  EXPECT_EQ(model.GetExtList(), "");
}

// The default destination replaces the folder the process started in: the model begins at D:\Start
// and ends at C:\, and the working directory goes with it.
TEST_F(ParamsTest, NoSettingsFileGivesTheDefaults) {
  ParamModel model = NewModel("D:\\Start");
  model.LoadParams();
  EXPECT_EQ(model.source_dir, "C:\\My Documents");
  EXPECT_EQ(model.destination(), "C:\\");
  EXPECT_EQ(box_.fs().CurrentDir(), "C:\\");
  EXPECT_EQ(model.policy, 0);
  for (int i = 0; i < kCategoryCount; ++i) {
    EXPECT_FALSE(model.enabled[i]) << i;
    EXPECT_EQ(model.folder[i], kDefaultFolders[i]);
    EXPECT_EQ(model.ext_edit[i], kDefaultExts[i]);
    EXPECT_EQ(model.ext_list[kCategories[i].number], kDefaultExts[i]);
  }
  EXPECT_EQ(model.ext_list[9], "");  // only 1..8 and 99 are used
}

// The comparison is exact, case included: `on`, `ON` and `1` leave a category off, as do an empty
// value and a missing key.
TEST_F(ParamsTest, OnlyOnExactlyEnablesACategory) {
  ParamModel model = LoadFrom(
      "[Source]\nImage=On\nAnimation=on\nMusic=ON\nExcel=Off\nWord=1\nPowerPoint=\n"
      "Others=On\n");
  const bool expected[] = {true, false, false, false, false, false, false, false, true};
  for (int i = 0; i < kCategoryCount; ++i) EXPECT_EQ(model.enabled[i], expected[i]) << i;
}

// Loading sets each box from the file, not just those it finds On: all nine start checked and only
// slot 2, Music, stays so.
TEST_F(ParamsTest, LoadingUnchecksBoxesThatTheFileDoesNotEnable) {
  ParamModel model = NewModel();
  model.enabled.fill(true);
  box_.WriteFile(kParams, "[Source]\nMusic=On\n");
  model.LoadParams();
  for (int i = 0; i < kCategoryCount; ++i) EXPECT_EQ(model.enabled[i], i == 2) << i;
}

TEST_F(ParamsTest, ConflictPolicyFromItsText) {
  struct Case {
    const char* same;
    int policy;
  };
  // The file counts from 1 and the model from 0, so `4` is policy 3. The text must match as a
  // whole: `01` and `1 2` begin or end like a valid value and are still refused. The -1 is simply
  // what a new model starts with.
  const Case cases[] = {{"1", 0}, {"2", 1},  {"3", 2},   {"4", 3},  {"5", -1},
                        {"", -1}, {"0", -1}, {"01", -1}, {"x", -1}, {"1 2", -1}};
  for (const Case& c : cases) {
    ParamModel model = LoadFrom(std::string("[Dest]\nSame=") + c.same + "\n");
    EXPECT_EQ(model.policy, c.policy) << c.same;
  }
}

// An unknown text leaves the policy the model had, here 2, instead of resetting it. Saving with
// nothing selected writes an empty value, which loads as unknown again.
TEST_F(ParamsTest, UnknownPolicyTextKeepsTheSelectionAndNoneIsSavedEmpty) {
  box_.WriteFile(kParams, "[Dest]\nSame=5\n");
  ParamModel model = NewModel();
  model.policy = 2;
  model.LoadParams();
  EXPECT_EQ(model.policy, 2);

  model.policy = -1;
  model.SaveParams();
  EXPECT_EQ(Read("Dest", "Same"), "");
  model.policy = 3;
  model.SaveParams();
  EXPECT_EQ(Read("Dest", "Same"), "4");
}

TEST_F(ParamsTest, DestinationFolderFromTheSettingsFile) {
  box_.MakeDir("E:\\Backup");
  struct Case {
    const char* dir_line;  // the Dest section's Dir line
    const char* destination;
  };
  const Case cases[] = {
      {"Dir=E:\\Backup\\", "E:\\Backup"},  // held in the system's form
      {"Dir=e:\\Backup", "E:\\Backup"},    // the drive letter as the system writes it
      {"Dir=E:\\Missing", "C:\\"},         // missing folder: the fallback
      {"Dir=Q:\\", "C:\\"},                // drive without a folder
      {"Dir=", "D:\\Start"},               // empty: stays where it started
      {"Same=1", "C:\\"},                  // missing key: the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir_line);
    box_.WriteFile(kParams, std::string("[Dest]\n") + c.dir_line + "\n");
    ParamModel model = NewModel("D:\\Start");
    model.LoadParams();
    EXPECT_EQ(model.destination(), c.destination);
    EXPECT_EQ(box_.fs().CurrentDir(), c.destination);
    // What gets saved is the folder in use, not the text that was read: after `Dir=E:\Missing` the
    // file says C:\.
    model.SaveParams();
    EXPECT_EQ(Read("Dest", "Dir"), c.destination);
  }
}

// A key that is there but empty is a choice and stays empty; a missing one, such as Folder
// Animation, takes its default. The Music list is checked under both of its indexes, number 3 and
// slot 2.
TEST_F(ParamsTest, KeysWithEmptyValuesAreEmptyNotDefaults) {
  ParamModel model = LoadFrom("[Folder]\nImage=\nWord=Docs\n[Ext]\nMusic=\n[Source]\nDir=\n");
  EXPECT_EQ(model.folder[0], "");
  EXPECT_EQ(model.folder[4], "Docs");
  EXPECT_EQ(model.folder[1], "AnimationDir");
  EXPECT_EQ(model.ext_list[3], "");
  EXPECT_EQ(model.ext_edit[2], "");
  EXPECT_EQ(model.source_dir, "");
}

// A type folder is one folder name below the destination (or none): a name
// that would lead beside it or elsewhere is refused when the settings are
// read, with its reason; everything else is loaded all the same, and the
// dialog shows the name to correct.
TEST_F(ParamsTest, ATypeFolderThatIsNotOneFolderNameIsRefusedWithItsReason) {
  struct Case {
    const char* value;
    const char* reason;  // empty: taken
  };
  const Case kCases[] = {
      {"..", "'.' and '..' are no folder names"},
      {".", "'.' and '..' are no folder names"},
      {"...", "a name of dots and blanks only is no folder name"},
      {"..\\Elsewhere", "it holds a '\\' or '/': more than one folder name"},
      {"Image\\Dir", "it holds a '\\' or '/': more than one folder name"},
      {"a/b", "it holds a '\\' or '/': more than one folder name"},
      {"\\Top", "it holds a '\\' or '/': more than one folder name"},
      {"D:Pictures", "it holds a ':' (no drive and no path)"},
      {"tab\there", "it holds a control character"},
      {"", ""},
      {"Pictures", ""},
      {"my.photos", ""},
      {"..photos", ""},
      {"写真", ""},
  };
  // The reasons are compared in English, and the language outlives this test's objects, so it is
  // set to Japanese again at the end for the tests after it.
  SetLanguage(Language::kEnglish);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    // The bad name stands after one folder key and before the Dest and Ext sections, so a load
    // that gave up at it would leave policy and ext_list unset.
    box_.WriteFile(kParams, std::string("[Folder]\nWord=Docs\nImage=") + c.value +
                                "\n[Dest]\nSame=3\n[Ext]\nImage=.png\n");
    ParamModel model = NewModel();
    if (*c.reason == '\0') {
      EXPECT_NO_THROW(model.LoadParams());
    } else {
      try {
        model.LoadParams();
        ADD_FAILURE() << "taken";
      } catch (const Error& error) {
        EXPECT_EQ(error.what(), std::string("a type folder name cannot be used: [Folder] Image=") +
                                    c.value + " (" + c.reason + ")");
      }
    }
    // Checked for taken and refused names alike: even a refused one ends up in the model, next to
    // the values from the rest of the file.
    EXPECT_EQ(model.folder[0], c.value);
    EXPECT_EQ(model.folder[4], "Docs");
    EXPECT_EQ(model.policy, 2);  // "3": overwrite
    EXPECT_EQ(model.ext_list[1], ".png");
  }
  SetLanguage(Language::kJapanese);
}

TEST_F(ParamsTest, SetDestinationMovesTheWorkingDirectoryOrChangesNothing) {
  box_.MakeDir("E:\\Backup");
  ParamModel model = NewModel("D:\\Start");
  EXPECT_TRUE(model.SetDestination("E:\\Backup\\"));
  EXPECT_EQ(model.destination(), "E:\\Backup");
  EXPECT_EQ(box_.fs().CurrentDir(), "E:\\Backup");

  // Three ways to fail: a missing folder, a drive without a folder and a network path. After each,
  // both the destination and the working directory must still be the earlier folder; a half-done
  // move would let the two drift apart.
  for (const char* path : {"E:\\Missing", "Q:\\x", "\\\\srv\\share"}) {
    EXPECT_FALSE(model.SetDestination(path)) << path;
    EXPECT_EQ(model.destination(), "E:\\Backup") << path;
    EXPECT_EQ(box_.fs().CurrentDir(), "E:\\Backup") << path;
  }
  // An empty path counts as success and means no change.
  EXPECT_TRUE(model.SetDestination(""));
  EXPECT_EQ(model.destination(), "E:\\Backup");
}

#ifndef _WIN32
// Where names are case-sensitive, 'E:\backup' is another folder than the
// current 'E:\Backup': it is made current, not taken for the current one.
TEST_F(ParamsTest, AFolderDifferingOnlyInCaseIsAnotherFolderOnPosix) {
  box_.MakeDir("E:\\Backup");
  box_.MakeDir("E:\\backup");
  ParamModel model = NewModel("D:\\Start");
  ASSERT_TRUE(model.SetDestination("E:\\Backup"));
  EXPECT_TRUE(model.SetDestination("E:\\backup"));
  EXPECT_EQ(model.destination(), "E:\\backup");
  EXPECT_EQ(box_.fs().CurrentDir(), "E:\\backup");
  // Differs from both folders in case alone, so a comparison that ignores case would wrongly
  // accept it.
  EXPECT_FALSE(model.SetDestination("E:\\BACKUP"));  // no such folder
  EXPECT_EQ(model.destination(), "E:\\backup");
}
#endif

TEST_F(ParamsTest, ExtensionFilterOfTheEnabledCategories) {
  ParamModel model = LoadFrom("");
  struct Case {
    std::vector<int> enabled_slots;
    const char* filter;
  };
  // Image's list is put in as it is, and each later enabled category adds a comma and its list.
  // That is why the filter begins with a comma when Image is off: slot 2 alone gives
  // `,.wav,.mp3,.wma`.
  const Case cases[] = {
      {{}, ""},
      {{0, 2}, ".jpg,.jpeg,.gif,.bmp,.tif,.wav,.mp3,.wma"},
      {{2}, ",.wav,.mp3,.wma"},
      {{3, 4, 8}, ",.xls,.doc,.pas"},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8},
       ".jpg,.jpeg,.gif,.bmp,.tif,.rm,.avi,.wmv,.mpg,.mpeg,.wav,.mp3,.wma,.xls,.doc,.ppt,.mdb,"
       ".pdf,.pas"},
  };
  for (const Case& c : cases) {
    model.enabled.fill(false);
    for (int slot : c.enabled_slots) model.enabled[slot] = true;
    EXPECT_EQ(model.GetExtList(), c.filter);
  }
  // Empty lists are joined all the same.
  model.enabled.fill(false);
  model.enabled[1] = model.enabled[2] = true;
  // Animation's list: slot 1 is number 2. Its comma remains though the list is empty, then comes
  // Music's own, which makes the two commas expected.
  model.ext_list[2] = "";
  EXPECT_EQ(model.GetExtList(), ",,.wav,.mp3,.wma");
}

TEST_F(ParamsTest, TypeFolderOfAnExtension) {
  ParamModel model = LoadFrom("");
  struct Case {
    const char* ext;
    const char* folder;
  };
  // Case is ignored, and a part of a listed extension is enough: `.DO` is found inside `.doc`. An
  // extension in no list becomes the folder name itself without its first dot, wherever that
  // stands: `x.y.z` gives `xy.z`.
  const Case cases[] = {
      {".DOC", "WordDir"},  {".DO", "WordDir"},   {".txt", "txt"},       {"", ""},
      {".jpg", "ImageDir"}, {".Mp3", "MusicDir"}, {".PAS", "OthersDir"}, {"x.y.z", "xy.z"},
  };
  for (const Case& c : cases) EXPECT_EQ(model.GetFolderName(c.ext), c.folder) << c.ext;

  // Enabled or not, every category is asked, and a later match wins.
  model.ext_list[5] = ".doc,.jpg";
  // Others answers from its edit field, while the other categories answer from ext_list. `.jpg` is
  // now held by Image, Word and Others, and Others, the last, wins; with it taken out again the
  // answer falls back to Word, not Image.
  model.ext_edit[8] = ".pas,.JPG";
  EXPECT_EQ(model.GetFolderName(".Doc"), "WordDir");
  EXPECT_EQ(model.GetFolderName(".jpg"), "OthersDir");
  model.ext_edit[8] = ".pas";
  EXPECT_EQ(model.GetFolderName(".jpg"), "WordDir");
  model.folder[4] = "Live";
  EXPECT_EQ(model.GetFolderName(".jpg"), "Live");  // the type folder is live
}

// Each model answers by its own lists, however the questions to two models
// of one thread take turns, and a list changed to another of the same length
// is read anew.
TEST_F(ParamsTest, TypeFoldersOfTwoModelsAskedInTurn) {
  ParamModel first = LoadFrom("");
  // This overwrites the settings file the first model was loaded from. The first keeps its own
  // lists, since the file is read by LoadParams and not by the questions.
  ParamModel second = LoadFrom("[Ext]\nImage=.doc\n[Folder]\nImage=Pictures\n");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(first.GetFolderName(".doc"), "WordDir");
    EXPECT_EQ(second.GetFolderName(".doc"), "WordDir");  // Word, later, also holds it
    EXPECT_EQ(first.GetFolderName(".jpg"), "ImageDir");
    // Image's list was replaced by `.doc`, so no list of the second model holds `.jpg` and the
    // bare extension comes back.
    EXPECT_EQ(second.GetFolderName(".jpg"), "jpg");
  }
  // `.dot` is as long as the `.doc` it replaces, so an answer remembered by the list's length
  // alone would be stale. With Word's entry gone, `.doc` is found in Image, whose folder is
  // Pictures.
  second.ext_list[5] = ".dot";  // Word's
  EXPECT_EQ(second.GetFolderName(".doc"), "Pictures");
  EXPECT_EQ(first.GetFolderName(".doc"), "WordDir");
  EXPECT_EQ(second.GetFolderName(".dot"), "WordDir");
}

// A list exists twice: ext_edit is what the dialog edits, ext_list what the filter and the type
// folders use. SaveParams copies the first to the second. Others is read from ext_edit directly,
// so `.txt` counts at once while `.png` waits for the save.
TEST_F(ParamsTest, EditedListsTakeEffectOnSaveExceptOthersAtOnce) {
  ParamModel model = LoadFrom("[Source]\nImage=On\nOthers=On\n");
  ASSERT_EQ(model.GetExtList(), ".jpg,.jpeg,.gif,.bmp,.tif,.pas");

  model.ext_edit[0] = ".png";
  model.ext_edit[8] = ".txt";
  EXPECT_EQ(model.GetExtList(), ".jpg,.jpeg,.gif,.bmp,.tif,.txt");
  EXPECT_EQ(model.GetFolderName(".png"), "png");
  EXPECT_EQ(model.GetFolderName(".jpg"), "ImageDir");
  EXPECT_EQ(model.GetFolderName(".txt"), "OthersDir");

  model.SaveParams();
  EXPECT_EQ(model.GetExtList(), ".png,.txt");
  EXPECT_EQ(model.GetFolderName(".png"), "ImageDir");
  EXPECT_EQ(model.GetFolderName(".jpg"), "jpg");
}

TEST_F(ParamsTest, SavingANewFileWritesSectionsAndKeysInOrder) {
  box_.MakeDir("E:\\Backup");
  ParamModel model = NewModel();
  model.LoadParams();
  model.enabled[0] = model.enabled[8] = true;
  model.source_dir = "C:\\My Documents, D:\\Photos";
  ASSERT_TRUE(model.SetDestination("E:\\Backup"));
  model.policy = 1;
  model.folder[1] = "";
  model.ext_edit[2] = ".wav, .ogg";
  model.SaveParams();

  Lines expected = {"[Source]"};
  for (int i = 0; i < kCategoryCount; ++i) {
    expected.push_back(std::string(kCategories[i].key) + (i == 0 || i == 8 ? "=On" : "=Off"));
  }
  // The source Dir follows the category keys of its section. Policy 1 is written as `Same=2`, one
  // higher, the way it is read.
  expected.insert(expected.end(), {"Dir=C:\\My Documents, D:\\Photos", "[Dest]", "Dir=E:\\Backup",
                                   "Same=2", "[Folder]"});
  for (int i = 0; i < kCategoryCount; ++i) {
    // The emptied Animation folder is written as a key with no value. Left out, it would load as
    // the default AnimationDir next time.
    expected.push_back(std::string(kCategories[i].key) + "=" + (i == 1 ? "" : kDefaultFolders[i]));
  }
  expected.push_back("[Ext]");
  for (int i = 0; i < kCategoryCount; ++i) {
    expected.push_back(std::string(kCategories[i].key) + "=" +
                       (i == 2 ? ".wav, .ogg" : kDefaultExts[i]));
  }
  EXPECT_EQ(SettingsLines(), expected);
}

// Keys already in the file are changed where they stand: `Same` goes from 3 to 1 on its own line,
// and the comment, the foreign section and the unknown `Extra` keep their places. Keys the file
// lacked are added after the source Dir line.
TEST_F(ParamsTest, SavingKeepsTheRestOfAnExistingFile) {
  box_.WriteFile(kParams,
                 "; kept comment\n[Other]\nx=1\n[Dest]\nSame=3\nExtra=keep\nDir=D:\\\n"
                 "[Source]\nDir=C:\\Old\n");
  ParamModel model = NewModel();
  model.LoadParams();
  model.source_dir = "C:\\New";
  model.policy = 0;
  model.SaveParams();

  const Lines lines = SettingsLines();
  ASSERT_GE(lines.size(), 10u);
  const Lines head(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(head, (Lines{"; kept comment", "[Other]", "x=1", "[Dest]", "Same=1", "Extra=keep",
                         "Dir=D:\\"}));
  EXPECT_EQ(lines[7], "[Source]");
  EXPECT_EQ(lines[8], "Dir=C:\\New");
  EXPECT_EQ(Read("Other", "x"), "1");
  EXPECT_EQ(Read("Source", "Image"), "Off");
  EXPECT_EQ(Read("Ext", "Others"), ".pas");
}

TEST_F(ParamsTest, SavedValuesLoadBackUnchanged) {
  box_.MakeDir("E:\\Backup");
  ParamModel saved = NewModel();
  saved.LoadParams();
  saved.enabled = {true, false, true, false, true, false, true, false, true};
  saved.source_dir = "C:\\a,C:\\b";
  ASSERT_TRUE(saved.SetDestination("E:\\Backup"));
  saved.policy = 3;
  saved.folder[3] = "Sheets";
  saved.ext_edit[8] = ".txt,.md";
  saved.SaveParams();

  ParamModel loaded = NewModel();
  loaded.LoadParams();
  EXPECT_EQ(loaded.enabled, saved.enabled);
  EXPECT_EQ(loaded.source_dir, saved.source_dir);
  EXPECT_EQ(loaded.destination(), "E:\\Backup");
  EXPECT_EQ(loaded.policy, 3);
  EXPECT_EQ(loaded.folder, saved.folder);
  EXPECT_EQ(loaded.ext_edit, saved.ext_edit);
  EXPECT_EQ(loaded.ext_list, saved.ext_list);
}

// A value with a line break cannot be held on one line of the file, so writing it fails. Each part
// puts such a value at another step and checks which keys and lists were reached before the error.
TEST_F(ParamsTest, AFailedWriteStopsSavingThere) {
  const std::string message = std::string(kParams) + SystemText(" に書き込めません");
  {
    SCOPED_TRACE("source folder text with a line break: before the lists are committed");
    ParamModel model = LoadFrom("");
    model.enabled[0] = true;
    model.source_dir = "C:\\a\nC:\\b";
    model.ext_edit[0] = ".png";
    try {
      model.SaveParams();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    // The nine category keys come before the source folder, so they are already in the file;
    // nothing after the failed key is. The edited `.png` has not become the list in use either.
    EXPECT_EQ(Read("Source", "Image"), "On");
    EXPECT_EQ(Read("Source", "Others"), "Off");
    EXPECT_EQ(Read("Source", "Dir"), "<missing>");
    EXPECT_EQ(Read("Dest", "Dir"), "<missing>");
    EXPECT_EQ(Read("Folder", "Image"), "<missing>");
    EXPECT_EQ(model.ext_list[1], ".jpg,.jpeg,.gif,.bmp,.tif");
    EXPECT_EQ(model.GetExtList(), ".jpg,.jpeg,.gif,.bmp,.tif");
  }
  {
    SCOPED_TRACE("extension list with a line break: after the lists are committed");
    // Empties the file the first part has partly written; otherwise its keys would still be found
    // there.
    ParamModel model = LoadFrom("");
    model.ext_edit[0] = ".png";
    model.ext_edit[3] = ".xls\r";
    EXPECT_THROW(model.SaveParams(), Error);
    // The lists are taken over before the Ext keys are written, so the model already uses `.png`
    // although the save fails. In the file, Image and Music have been written, and Excel and the
    // lists after it are missing.
    EXPECT_EQ(model.ext_list[1], ".png");
    EXPECT_EQ(Read("Folder", "Others"), "OthersDir");
    EXPECT_EQ(Read("Ext", "Image"), ".png");
    EXPECT_EQ(Read("Ext", "Music"), ".wav,.mp3,.wma");
    EXPECT_EQ(Read("Ext", "Excel"), "<missing>");
    EXPECT_EQ(Read("Ext", "Others"), "<missing>");
  }
}

#ifndef _WIN32
// Only the drive map can take drive C: away.
TEST_F(ParamsTest, WhenNotEvenDriveCCanBeOpenedLoadingStopsThere) {
  box_.WriteFile(kParams,
                 "[Source]\nImage=On\nDir=C:\\x\n[Dest]\nDir=E:\\Missing\nSame=2\n"
                 "[Folder]\nImage=Pics\n[Ext]\nImage=.png\n");
  // Built while the usual drive map is in force; the map without a usable C: is written
  // afterwards. D: and E: are mapped as before, so E:\Missing fails for want of the folder, not of
  // the drive.
  ParamModel model = NewModel("D:\\Start");
  box_.WriteSettings("[Drives]\nC=" + box_.root() + "/no-such-folder\nD=" + box_.Host("D:\\") +
                     "\nE=" + box_.Host("E:\\") + "\n");
  ASSERT_FALSE(box_.fs().FolderExists("C:\\"));

  try {
    model.LoadParams();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              Utf8ToSystem("保存先フォルダ E:\\Missing も C:\\ も開けません"));
  }
  // Steps up to the destination are done, none after it.
  EXPECT_TRUE(model.enabled[0]);
  // The source folder is read before the destination and so is loaded. Policy, folder names and
  // lists still have their start-up values, though the file sets each of them.
  EXPECT_EQ(model.source_dir, "C:\\x");
  EXPECT_EQ(model.destination(), "D:\\Start");
  EXPECT_EQ(model.policy, -1);
  EXPECT_EQ(model.folder[0], "FolderName1");
  EXPECT_EQ(model.ext_list[1], "");
  EXPECT_EQ(model.ext_edit[0], "");
}
#endif

// The extension is replaced, or added where there is none. In the last case the dot of `v1.0`
// belongs to a folder name; searching the whole path for the last dot would cut it there.
TEST(SettingsFileTest, IsTheExecutableWithTheIniExtension) {
  EXPECT_EQ(SettingsFileFor("C:\\Tools\\Pikorem.exe"), "C:\\Tools\\Pikorem.Ini");
  EXPECT_EQ(SettingsFileFor("X.exe"), "X.Ini");
  EXPECT_EQ(SettingsFileFor("C:\\v1.0\\Pikorem"), "C:\\v1.0\\Pikorem.Ini");
}

}  // namespace
}  // namespace pikorem
