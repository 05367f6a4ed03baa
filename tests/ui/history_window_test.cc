// The 履歴 window of the Qt program, the main window's "前回のバックアップ" at
// start and its question when the last successful backup is old. The 履歴
// window is photographed (build/screenshots/history_window.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <filesystem>

#include "front/history_list.h"
#include "front/history_window_fixture.h"
#include "ui/UnitHistory.h"
#include "ui/string_list.h"
#include "ui/window_fixture.h"

namespace pikorem::testing {
namespace {

class HistoryWindow : public WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    TFormMain::BackupNowQuestion = saved_question_;
  }
  void StartWithPictures() {
    WritePictures(box_);
    StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=3\n");
  }

 private:
  TFormMain::BackupNowQuestionFn saved_question_ = TFormMain::BackupNowQuestion;
};

TEST_F(HistoryWindow, ShowsTheRunsNewestFirstAndEachRunsLog) {
  StartWithPictures();
  Main().R2->trigger();  // done
  std::filesystem::remove(box_.Host("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg"));
  box_.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg");  // in the way of its copy
  Main().R2->trigger();                                    // a failed copy
  QApplication::processEvents();

  // The entry of the file menu opens it.
  EXPECT_EQ(Main().History1->text(), QString::fromUtf8("実行履歴(&H)..."));
  QString shown_log;
  QTimer::singleShot(0, &Main(), [&] {
    TFormHistory* dialog = Main().FormHistory();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    shown_log = dialog->MemoLog->toPlainText();
    std::filesystem::create_directories(PIKOREM_SHOT_DIR);
    EXPECT_TRUE(dialog->grab().save(QString::fromUtf8(PIKOREM_SHOT_DIR "/history_window.png")));
    dialog->accept();
  });
  Main().History1->trigger();
  TFormHistory& dialog = *Main().FormHistory();
  const front::HistoryList& runs = dialog.Runs();
  ASSERT_EQ(runs.size(), 2u);
  // Newest first, marked as a failed line of the result log is.
  EXPECT_TRUE(runs.Failed(0));
  EXPECT_FALSE(runs.Failed(1));
  EXPECT_TRUE(dialog.ListRuns->items().any_failed());
  EXPECT_NE(runs.Row(0).find("失敗 1"), std::string::npos) << runs.Row(0);
  EXPECT_NE(runs.Row(1).find("完了  window  コピー 2"), std::string::npos) << runs.Row(1);
  // The newest run's log was shown on opening: its failed line and its reason.
  EXPECT_NE(shown_log.indexOf(QString::fromUtf8(" :コピー失敗!!\t")), -1)
      << shown_log.toStdString();

  // Another run's log; a removed one says so.
  dialog.ListRuns->SelectRow(1);
  dialog.ListRunsClick();
  EXPECT_NE(dialog.MemoLog->toPlainText().indexOf(QString::fromUtf8(" :コピーOK")), -1);
  std::filesystem::remove(box_.Host("C:\\PikoremHistory\\" + runs.Record(1).log_file));
  dialog.ListRunsClick();
  EXPECT_EQ(dialog.MemoLog->toPlainText(),
            QString::fromUtf8("この実行のログは削除されました (新しい実行のログだけを残します)。"));
}

TEST_F(HistoryWindow, TheStatusBarTellsTheLastBackupAtStart) {
  AddPastRun(box_, 1, RunEnd::kDone);
  AddPastRun(box_, 0, RunEnd::kFailed);
  bool asked = false;
  TFormMain::BackupNowQuestion = [&](QWidget*, const QString&) { return asked = true; };
  StartWithPictures();
  QApplication::processEvents();
  EXPECT_TRUE(Status().startsWith(QString::fromUtf8("前回のバックアップ: ")))
      << Status().toStdString();
  EXPECT_TRUE(Status().endsWith(QString::fromUtf8(" 失敗"))) << Status().toStdString();
  EXPECT_FALSE(asked);  // a day is not old
}

TEST_F(HistoryWindow, AnOldLastSuccessAsksToBackUpNowAndYesRuns) {
  AddPastRun(box_, 8, RunEnd::kDone);
  AddPastRun(box_, 2, RunEnd::kFailed);
  QString question;
  TFormMain::BackupNowQuestion = [&](QWidget*, const QString& text) {
    question = text;
    return true;
  };
  StartWithPictures();
  for (int i = 0; i < 5 && Status() != QString::fromUtf8("コピー終了!!"); ++i) {
    QApplication::processEvents();
  }
  EXPECT_NE(question.indexOf(QString::fromUtf8("8 日")), -1) << question.toStdString();
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  EXPECT_EQ(RunHistory(box_.fs(), "C:\\PikoremHistory").Read().size(), 3u);
}

TEST_F(HistoryWindow, WarnDaysZeroNeverAsks) {
  AddPastRun(box_, 30, RunEnd::kDone);
  bool asked = false;
  TFormMain::BackupNowQuestion = [&](QWidget*, const QString&) { return asked = true; };
  AddSettings("[History]\nWarnDays=0\n");
  StartWithPictures();
  QApplication::processEvents();
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace pikorem::testing
