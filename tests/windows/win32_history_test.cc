// The Win32 program's 履歴 window, the main window's "前回のバックアップ" at
// start and its question when the last successful backup is old. The 履歴
// window is photographed (screenshots/win32_history_window.bmp in the build folder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/history_list.h"
#include "front/history_window_fixture.h"
#include "win32/UnitHistory.h"
#include "win32/screen_shot.h"
#include "windows/win32_dialog_fixture.h"

namespace pikorem::testing {
namespace {

// Drives backups in the sandbox through the main window and reads the outcome from the run list,
// the log text and the status bar. The dialog is modal, so its checks are queued with InLoop
// before the menu command opens it, and that step also closes it. The question hook is static and
// outlives a test, so it is saved before and put back after each one.
class Win32History : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    saved_question_ = TFormMain::BackupNowQuestion;
  }
  void TearDown() override {
    TFormMain::BackupNowQuestion = saved_question_;
    DialogTest::TearDown();
  }
  void StartWithPictures() {
    WritePictures(box_);
    StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n");
  }

 private:
  TFormMain::BackupNowQuestionFn saved_question_;
};

TEST_F(Win32History, ShowsTheRunsNewestFirstAndEachRunsLog) {
  StartWithPictures();
  Menu(TFormMain::kR2);  // done
  DeleteFileA(box_.Host("E:\\Out\\ImageDir\\CDrive\\Data\\Sub\\c.JPG").c_str());
  // A folder under the copy's name makes the second run's copy fail. The first run's file has to
  // go first, as a folder cannot be created over it.
  CreateDirectoryA(box_.Host("E:\\Out\\ImageDir\\CDrive\\Data\\Sub\\c.JPG").c_str(), nullptr);
  Menu(TFormMain::kR2);  // a failed copy
  Pump();

  std::string shown_log;
  bool showing = false;
  InLoop([&] {
    TFormHistory* dialog = Main().FormHistory();
    ASSERT_NE(dialog, nullptr);
    showing = dialog->Showing();
    shown_log = dialog->LogText();
    CreateDirectoryA(PIKOREM_SHOT_DIR, nullptr);
    win32::ShootWindow(dialog->hwnd(), PIKOREM_SHOT_DIR "/win32_history_window.bmp");
    // Ends the modal loop, so that the menu command that opened the dialog can return.
    Press(dialog->CloseBtn.hwnd());
  });
  Menu(TFormMain::kHistory1);
  EXPECT_TRUE(showing);
  TFormHistory& dialog = *Main().FormHistory();
  const front::HistoryList& runs = dialog.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs.Failed(0));
  EXPECT_FALSE(runs.Failed(1));
  EXPECT_EQ(dialog.ListRuns.Count(), 2u);
  EXPECT_NE(shown_log.find(win32::Text(" :コピー失敗!!")), std::string::npos) << shown_log;
}

TEST_F(Win32History, TheStatusBarTellsTheLastBackupAndAnOldOneAsks) {
  // Both the eight-day-old run and the question hook must be in place before the start, which is
  // when they are used.
  AddPastRun(box_, 8, RunEnd::kDone);
  std::string question;
  TFormMain::BackupNowQuestion = [&](HWND, const std::string& text) {
    question = text;
    return false;
  };
  StartWithPictures();
  // A match at position 0 means the panel begins with this text; the rest is left open.
  EXPECT_EQ(Panel(0).rfind(win32::Text("前回のバックアップ: "), 0), 0u) << Panel(0);
  EXPECT_NE(question.find(win32::Text(" 8 日")), std::string::npos) << question;
}

}  // namespace
}  // namespace pikorem::testing
