// The whole run: search phase over the source folders, then the copy phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/sys_text.h"

namespace pikorem::testing {
namespace {

using Lines = std::vector<std::string>;

class BackupRunTest : public EngineJobsTest {
 protected:
  void SetUp() override {
    UseDestination("E:\\Backup");
    params.policy = 2;
  }
  Lines Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

PIKOREM_FOR_EACH_ENGINE(BackupRunTest);

TEST_P(BackupRunTest, TypicalRun) {
  box.MakeDir("E:\\Backup");
  LoadSettings("[Source]\nImage=On\nDir=C:\\My Documents\n[Dest]\nDir=E:\\Backup\nSame=2\n");
  box.WriteFile("C:\\My Documents\\trip.JPG", "holiday", kBaseTime);
  ASSERT_TRUE(engine.Run());

  EXPECT_EQ(monitor.ArgsOf("ShowStatus"),
            (Lines{"Tree created:C:\\My Documents", "Tree created!!", Sys("ファイルの検索中!!"),
                   "C:\\My Documents", Sys("検索終了!!"),
                   "1/1  C:\\My Documents\\trip.JPG" + Sys(" コピー中"), Sys("コピー終了!!")}));
  EXPECT_EQ(monitor.extensions, ".jpg,.jpeg,.gif,.bmp,.tif");
  EXPECT_EQ(monitor.found, Lines{"C:\\My Documents\\trip.JPG"});
  EXPECT_EQ(monitor.log,
            Lines{"E:\\Backup\\ImageDir\\CDrive\\My Documents\\trip.JPG" + Sys(" :コピーOK")});
  EXPECT_EQ(box.ReadFile("E:\\Backup\\ImageDir\\CDrive\\My Documents\\trip.JPG"), "holiday");
  EXPECT_EQ(box.ModTime("E:\\Backup\\ImageDir\\CDrive\\My Documents\\trip.JPG"), kBaseTime);
  EXPECT_EQ(monitor.progress_max, 1);
  EXPECT_EQ(monitor.progress_position, 1);
  EXPECT_EQ(engine.FailedCopies(), 0);

  // The frame of the run, in order.
  const Lines frame =
      monitor.CallsWithout({"ShowStatus", "PumpMessages", "FoundAdded", "AddLog", "ShowExtensions",
                            "StepProgress", "SetProgressMax", "SetProgressMin"});
  EXPECT_EQ(frame, (Lines{"SetCommandState:001", "SetStopFlag:0", "FoundCleared", "ClearLog",
                          "SetProgressPosition:0", "ResetCursor", "FocusFoundList",
                          "SetProgressPosition:0", "ResetCursor", "SetCommandState:110"}));
  EXPECT_FALSE(engine.Running());

  // A second run with policy 1 finds nothing newer: nothing copied, nothing logged.
  params.policy = 1;
  ASSERT_TRUE(engine.Run());
  EXPECT_TRUE(monitor.log.empty());
  EXPECT_EQ(monitor.found, Lines{"C:\\My Documents\\trip.JPG"});
}

// The run keeps its found list; the monitor hears of each entry as it is added
// and of the list being emptied when the next run starts.
TEST_P(BackupRunTest, TheFoundListIsTheRunsOwn) {
  EnableOnly({0});
  box.WriteFile("C:\\S1\\a.jpg", "a");
  box.WriteFile("C:\\S2\\b.jpg", "b");
  params.source_dir = "C:\\S1";
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(engine.Found().ToVector(), Lines{"C:\\S1\\a.jpg"});
  params.source_dir = "C:\\S2,C:\\S1";
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(engine.Found().ToVector(), (Lines{"C:\\S2\\b.jpg", "C:\\S1\\a.jpg"}));
  EXPECT_EQ(monitor.found, engine.Found().ToVector());
  EXPECT_EQ(monitor.CountOf("FoundCleared"), 2u);
  EXPECT_EQ(monitor.log.size(), 2u);
}

TEST_P(BackupRunTest, ExtensionsMatchExactlyInAnyCase) {
  for (const char* name : {"a.jpg", "b.JPG", "c.Jpg", "d.jpgx", "e.jp", "f.gif", "g"}) {
    box.WriteFile(std::string("C:\\Src\\") + name, "x");
  }
  params.source_dir = "C:\\Src";
  EnableOnly({8});
  params.ext_edit[8] = ".JPG";
  ASSERT_TRUE(engine.Search());
  EXPECT_EQ(Sorted(monitor.found), (Lines{"C:\\Src\\a.jpg", "C:\\Src\\b.JPG", "C:\\Src\\c.Jpg"}));
  EXPECT_EQ(monitor.extensions, ".JPG");  // the leading comma is removed
  EXPECT_TRUE(monitor.log.empty());
  EXPECT_EQ(monitor.CountOf("SetCommandState:110"), 1u);
}

// A search whose entries are only told (a dry run printing them) tells the
// monitor the same entries in the same order and keeps no list; a kept one
// holds exactly what it told.
TEST_P(BackupRunTest, ASearchThatOnlyTellsItsEntriesKeepsNoList) {
  for (const char* name : {"a.jpg", "b.jpg", "Sub\\c.jpg", "d.txt"}) {
    box.WriteFile(std::string("C:\\Src\\") + name, "x");
  }
  params.source_dir = "C:\\Src";
  EnableOnly({8});
  params.ext_edit[8] = ".JPG";
  ASSERT_TRUE(engine.Search());
  const Lines kept = monitor.found;
  EXPECT_EQ(engine.Found().ToVector(), kept);
  ASSERT_EQ(kept.size(), 3u);

  ASSERT_TRUE(engine.Search(BackupEngine::FoundEntries::kToldOnly));
  EXPECT_EQ(monitor.found, kept);
  EXPECT_TRUE(engine.Found().empty());
}

TEST_P(BackupRunTest, EmptyFilterItemFindsBareNamesAndFolders) {
  box.WriteFile("C:\\Src\\README", "r");
  box.WriteFile("C:\\Src\\song.WAV", "s");
  box.WriteFile("C:\\Src\\a.jpg", "a");
  box.MakeDir("C:\\Src\\sub");
  box.MakeDir("C:\\Src\\v1.0");
  params.source_dir = "C:\\Src";
  EnableOnly({0, 1, 2});
  params.ext_list[1] = "";
  params.ext_list[2] = "";
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(monitor.extensions, ",.wav,.mp3,.wma");
  EXPECT_EQ(Sorted(monitor.found),
            (Lines{"C:\\Src <dir>", "C:\\Src\\README", "C:\\Src\\song.WAV", "C:\\Src\\sub <dir>"}));
  // Folder entries are mapped like files and fail to copy.
  EXPECT_EQ(Sorted(monitor.log),
            (Lines{"E:\\Backup\\CDrive\\Src <dir>" + Sys(" :コピー失敗!!"),
                   "E:\\Backup\\CDrive\\Src\\README" + Sys(" :コピーOK"),
                   "E:\\Backup\\CDrive\\Src\\sub <dir>" + Sys(" :コピー失敗!!"),
                   "E:\\Backup\\MusicDir\\CDrive\\Src\\song.WAV" + Sys(" :コピーOK")}));
  EXPECT_EQ(engine.FailedCopies(), 2);
}

TEST_P(BackupRunTest, DuplicatesAreKept) {
  box.WriteFile("C:\\A\\a.jpg", "a");
  box.WriteFile("C:\\A\\B\\b.gif", "b");
  params.source_dir = "C:\\A, C:\\A\\B";
  EnableOnly({8});
  params.ext_edit[8] = ".gif .jpg , .GIF";
  params.policy = 3;
  ASSERT_TRUE(engine.Run());
  // b.gif: below both sources, and its extension twice in the filter.
  EXPECT_EQ(std::count(monitor.found.begin(), monitor.found.end(), "C:\\A\\B\\b.gif"), 4);
  EXPECT_EQ(std::count(monitor.found.begin(), monitor.found.end(), "C:\\A\\a.jpg"), 1);
  EXPECT_EQ(monitor.log.size(), 5u);
  // ".gif" is in the pictures list and in "Others": the latter wins.
  EXPECT_TRUE(box.Exists("E:\\Backup\\OthersDir\\CDrive\\A\\B\\b_3.gif"));
}

// "Overwrite when newer" takes each source's age from its search, for every
// found entry in its place (duplicates included), and asks only the target.
TEST_P(BackupRunTest, OverwriteWhenNewerComparesTheAgesTheSearchFound) {
  box.WriteFile("C:\\Src\\new.jpg", "new", kBaseTime + 10);
  box.WriteFile("C:\\Src\\old.jpg", "old", kBaseTime);
  box.WriteFile("C:\\Src\\same.gif", "same", kBaseTime + 4);
  const std::string dir = "E:\\Backup\\OthersDir\\CDrive\\Src\\";
  for (const char* name : {"new.jpg", "old.jpg", "same.gif"}) {
    box.WriteFile(dir + name, "backup", kBaseTime + 4);
  }
  params.source_dir = "C:\\Src";
  EnableOnly({8});
  params.ext_edit[8] = ".gif .jpg .jpg";  // every .jpg found twice
  params.policy = 1;
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(monitor.found.size(), 5u);
  // new.jpg is copied once: its second entry finds the copy as new as itself.
  EXPECT_EQ(monitor.log, Lines{dir + "new.jpg" + Sys(" :コピーOK")});
  EXPECT_EQ(box.ReadFile(dir + "new.jpg"), "new");
  EXPECT_EQ(box.ReadFile(dir + "old.jpg"), "backup");
  EXPECT_EQ(box.ReadFile(dir + "same.gif"), "backup");
}

// A folder made earlier in the copy phase is not asked about again; when it
// is gone all the same, the next copy into it makes it anew.
TEST_P(BackupRunTest, AFolderRemovedDuringTheRunIsMadeAgain) {
  if (GetParam() != 1) GTEST_SKIP() << "the first copy must be done at the second pump";
  box.WriteFile("C:\\Src\\a.jpg", "a");
  box.WriteFile("C:\\Src\\b.jpg", "b");
  params.source_dir = "C:\\Src";
  EnableOnly({0});
  const std::string dir = "E:\\Backup\\ImageDir\\CDrive\\Src";
  bool removed = false;
  monitor.on_pump = [&](int) {
    const Lines statuses = monitor.ArgsOf("ShowStatus");
    if (!removed && !statuses.empty() && statuses.back().rfind("2/2", 0) == 0) {
      ASSERT_TRUE(box.Exists(dir));
      std::filesystem::remove_all(box.Host(dir));
      removed = true;
    }
  };
  ASSERT_TRUE(engine.Run());
  ASSERT_TRUE(removed);
  ASSERT_EQ(monitor.found.size(), 2u);
  const std::string second = monitor.found[1].substr(monitor.found[1].rfind('\\'));
  EXPECT_EQ(monitor.log.size(), 2u);
  EXPECT_EQ(monitor.log.back(), dir + second + Sys(" :コピーOK"));
  EXPECT_TRUE(box.Exists(dir + second));
  EXPECT_EQ(engine.FailedCopies(), 0);
}

TEST_P(BackupRunTest, SourceTextRules) {
  box.WriteFile("C:\\Data Files\\d.jpg", "d");
  box.WriteFile("C:\\S1\\s1.jpg", "1");
  box.WriteFile("C:\\S3\\cut.jpg", "3");
  box.WriteFile("C:\\S3xyz\\s3.jpg", "3");
  box.WriteFile("C:\\S2\\s2.jpg", "2");
  // A long source list is searched to its end: no folder is dropped or looked up
  // under a cut name ('C:\S3xyz' reaches past byte 255 after the first comma).
  const std::string filler = "C:\\" + std::string(240, 'x') + ",";
  params.source_dir = " C:\\Data|Files ,C:\\S1," + filler + "C:\\S3xyz,C:\\S2, C:\\Missing";
  ASSERT_EQ(params.source_dir.find(',') + 1 + 255, params.source_dir.find("C:\\S3xyz") + 5);
  EnableOnly({0});
  ASSERT_TRUE(engine.Search());
  EXPECT_EQ(Sorted(monitor.found), (Lines{"C:\\Data Files\\d.jpg", "C:\\S1\\s1.jpg",
                                          "C:\\S2\\s2.jpg", "C:\\S3xyz\\s3.jpg"}));
}

TEST_P(BackupRunTest, NoSourceFolderCopiesNothing) {
  params.source_dir = "C:\\Missing,, ";
  monitor.extensions = "before";
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(monitor.ArgsOf("ShowStatus"), (Lines{Sys("検索終了!!"), Sys("コピー終了!!")}));
  EXPECT_EQ(monitor.extensions, "before");
  EXPECT_TRUE(monitor.found.empty());
  EXPECT_TRUE(monitor.log.empty());
}

TEST_P(BackupRunTest, RootWithBackslashMapsCleanly) {
  box.WriteFile("D:\\x.jpg", "x");
  params.source_dir = "D:\\";
  EnableOnly({0});
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(monitor.found, Lines{"D:\\\\x.jpg"});
  EXPECT_EQ(monitor.log, Lines{"E:\\Backup\\ImageDir\\DDrive\\x.jpg" + Sys(" :コピーOK")});
}

TEST_P(BackupRunTest, PumpsAfterEveryComparison) {
  box.WriteFile("C:\\Src\\a.jpg", "a");
  box.WriteFile("C:\\Src\\S\\b.gif", "b");
  params.source_dir = "C:\\Src";
  EnableOnly({8});
  params.ext_edit[8] = ".jpg,.gif,.bmp";
  ASSERT_TRUE(engine.Search());
  // Scan: 3 entries; listing: 2 folders; filter: 4 entries x 3 items.
  EXPECT_EQ(monitor.pumps, 3 + 2 + 12);
}

TEST_P(BackupRunTest, FilterIsReadAnewForEachSourceFolder) {
  box.WriteFile("C:\\S1\\a.jpg", "a");
  box.WriteFile("C:\\S2\\b.jpg", "b");
  box.WriteFile("C:\\S2\\c.gif", "c");
  params.source_dir = "C:\\S1,C:\\S2";
  EnableOnly({8});
  params.ext_edit[8] = ".jpg";
  monitor.on_pump = [&](int) {
    if (!monitor.found.empty()) params.ext_edit[8] = ".gif";
  };
  ASSERT_TRUE(engine.Search());
  EXPECT_EQ(monitor.found, (Lines{"C:\\S1\\a.jpg", "C:\\S2\\c.gif"}));
  EXPECT_EQ(monitor.ArgsOf("ShowExtensions"), (Lines{".jpg", ".gif"}));
}

TEST_P(BackupRunTest, StopDuringScanOfFirstOfTwoFolders) {
  box.WriteFile("C:\\S1\\a.jpg", "a");
  box.WriteFile("C:\\S1\\b.jpg", "b");
  box.WriteFile("C:\\S2\\c.jpg", "c");
  params.source_dir = "C:\\S1,C:\\S2";
  EnableOnly({0, 1});
  params.ext_list[2] = "";  // an empty item: folder entries without a dot are found
  monitor.on_pump = [&](int pump) {
    if (pump == 1) monitor.stop = true;
  };
  ASSERT_TRUE(engine.Run());
  // S1 has one entry scanned; after the stop S2 gives only its own entry.
  ASSERT_EQ(monitor.found.size(), 2u);
  EXPECT_EQ(monitor.found[0], "C:\\S1 <dir>");
  EXPECT_EQ(monitor.found[1], "C:\\S2 <dir>");
  EXPECT_TRUE(monitor.log.empty());
  EXPECT_EQ(monitor.status, Sys("中止しました!!"));
  EXPECT_TRUE(monitor.stop);  // a stopped run leaves the flag set
  EXPECT_EQ(monitor.CountOf("SetCommandState:110"), 1u);
}

TEST_P(BackupRunTest, StopDuringListingStillFilters) {
  box.WriteFile("C:\\Src\\A\\a.jpg", "a");
  box.WriteFile("C:\\Src\\B\\b.jpg", "b");
  params.source_dir = "C:\\Src";
  EnableOnly({0, 1});
  params.ext_list[2] = "";  // an empty item: folder entries without a dot are found
  monitor.on_status = [&](const std::string& text) {
    if (text == "C:\\Src\\A" || text == "C:\\Src\\B") monitor.stop = true;
  };
  ASSERT_TRUE(engine.Run());
  // The first listed subfolder stops the listing before its own file; the two
  // lines listed still went through the filter.
  ASSERT_EQ(monitor.found.size(), 2u);
  EXPECT_EQ(monitor.found[0], "C:\\Src <dir>");
  EXPECT_TRUE(monitor.log.empty());
  EXPECT_EQ(monitor.status, Sys("中止しました!!"));
}

TEST_P(BackupRunTest, StartIsRefusedWhileRunning) {
  box.WriteFile("C:\\Src\\a.jpg", "a");
  params.source_dir = "C:\\Src";
  EnableOnly({0});
  int refused = 0;
  monitor.on_pump = [&](int) {
    const std::size_t calls_before = monitor.calls.size();
    const Lines found_before = monitor.found;
    EXPECT_TRUE(engine.Running());
    EXPECT_FALSE(engine.Run());
    EXPECT_FALSE(engine.Search());
    // Nothing touched: no call, no change of the lists or the tree.
    EXPECT_EQ(monitor.calls.size(), calls_before);
    EXPECT_EQ(monitor.found, found_before);
    ++refused;
  };
  ASSERT_TRUE(engine.Run());
  EXPECT_GT(refused, 0);
  EXPECT_EQ(monitor.log, Lines{"E:\\Backup\\ImageDir\\CDrive\\Src\\a.jpg" + Sys(" :コピーOK")});
  EXPECT_FALSE(engine.Running());
}

TEST_P(BackupRunTest, ErrorInSearchPhaseRunsItsCleanupAndPropagates) {
  box.WriteFile("C:\\Src\\a.jpg", "a");
  params.source_dir = "C:\\Src";
  EnableOnly({0});
  monitor.on_pump = [&](int pump) {
    if (pump == 1) throw std::runtime_error("window error");
  };
  EXPECT_THROW(engine.Run(), std::runtime_error);
  const Lines tail(monitor.calls.end() - 2, monitor.calls.end());
  EXPECT_EQ(tail, (Lines{"ResetCursor", "ShowStatus:" + Sys("検索終了!!")}));
  // The run's command state stays; the next start is not refused.
  EXPECT_EQ(monitor.CountOf("SetCommandState:110"), 0u);
  EXPECT_FALSE(engine.Running());
  monitor.on_pump = nullptr;
  EXPECT_TRUE(engine.Run());
}

TEST_P(BackupRunTest, ErrorInCopyPhaseRunsItsCleanupAndPropagates) {
  box.WriteFile("C:\\Src\\a.jpg", "a");
  params.source_dir = "C:\\Src";
  EnableOnly({0});
  monitor.on_status = [&](const std::string& text) {
    // Only the copy status has two blanks before the source path; its words
    // would not do, as a Western code page turns every Japanese text into '?'s.
    if (text.find("  C:\\Src\\") != std::string::npos) throw std::runtime_error("window error");
  };
  EXPECT_THROW(engine.Run(), std::runtime_error);
  const Lines tail(monitor.calls.end() - 2, monitor.calls.end());
  EXPECT_EQ(tail, (Lines{"ResetCursor", "ShowStatus:" + Sys("コピー終了!!")}));
  EXPECT_EQ(monitor.CountOf("SetCommandState:110"), 0u);
  EXPECT_FALSE(engine.Running());
}

}  // namespace
}  // namespace pikorem::testing
