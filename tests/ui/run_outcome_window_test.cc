// What the main window tells after a run that did not do everything asked,
// and what keeps it usable: a window that stays on the screen, a missing
// source counted, a refused start, reasons in the saved log, the summary,
// the next failure from the keyboard, the dialogs' focus and folder picker.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <string>

#include "engine/backup_engine.h"
#include "engine/run_summary.h"
#include "front/run_binding.h"
#include "support/home_folder.h"
#include "support/system_text.h"
#include "ui/elided_label.h"
#include "ui/string_list.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

// Runs the real windows over a sandbox: a test writes folders and settings lines, builds the
// program with StartWith, triggers menu actions or clicks buttons, and then reads the widgets, the
// engine's results and the files on disk. Refusals arrive in errors_ through the hook that
// WindowTest installs. The save and folder pickers are static functions, so tests swap in lambdas
// that answer at once, and the fixture keeps the earlier ones and puts them back afterwards.
// Main(), Para() and Panel() reach into the program, so they need StartWith to have run first.
class RunOutcomeWindow : public WindowTest {
 protected:
  // The replaced pickers capture a test's locals by reference, so they must not outlast it. They
  // are put back before the base class destroys the windows.
  void TearDown() override {
    TFormMain::SaveFilePicker = saved_save_picker_;
    TFormPara::FolderPicker = saved_folder_picker_;
    WindowTest::TearDown();
  }
  QToolButton* Panel() { return Main().StatusPanel2; }
  static QString Q(const std::string& system) { return QString::fromStdString(system); }

  // These initialisers run when the fixture is constructed, before any test body, so they hold the
  // pickers as they were before a replacement.
  TFormMain::SaveFilePickerFn saved_save_picker_ = TFormMain::SaveFilePicker;
  TFormPara::FolderPickerFn saved_folder_picker_ = TFormPara::FolderPicker;
};

TEST_F(RunOutcomeWindow, ALongExtensionListLeavesTheWindowsWidthAlone) {
  std::string others;
  // Builds ".x0,.x1," up to ".x299,": 10 entries of 4 characters, 90 of 5 and 200 of 6, which with
  // ".pas" makes 1694 characters, far more than the label can show.
  for (int i = 0; i < 300; ++i) others += ".x" + std::to_string(i) + ",";
  others += ".pas";
  box_.WriteFile("C:\\Data\\a.pas", "a");
  StartWith("[Source]\nOthers=On\nDir=C:\\Data\n[Dest]\nDir=E:\\\n[Ext]\nOthers=" + others + "\n");
  // Measured once the window is shown but before the run, so any growth caused by the list shows
  // up in the comparison below.
  const int width = Main().frameGeometry().width();
  Main().R2->trigger();
  QApplication::processEvents();
  // Only the last entry, ".pas", matches the one file, so finding it shows that the list was used
  // to its end and is cut for display only.
  EXPECT_EQ(Main().Engine().Found().size(), 1u);
  EXPECT_EQ(Main().frameGeometry().width(), width);
  // A minimum wider than the window would let the layout push it wider later, even if the width is
  // still unchanged now.
  EXPECT_LE(Main().minimumSizeHint().width(), width);
  // Cut with "…", the whole list as its tooltip.
  EXPECT_EQ(Main().DisplayLabel->text(), Q(others));
  // text() keeps the whole list, while ShownText() is the shortened form, so the two are checked
  // apart.
  EXPECT_TRUE(Main().DisplayLabel->ShownText().endsWith(QString::fromUtf8("…")));
  EXPECT_EQ(Main().DisplayLabel->toolTip(), Q(others));
}

TEST_F(RunOutcomeWindow, AKeptPlaceLargerThanTheScreenIsBroughtBackOntoIt) {
  StartWith("[Window]\nMainGeometry=-300,-200,9000,7000\n");
  QApplication::processEvents();
  // The available area leaves out task bars and the like, and the frame includes the title bar and
  // borders, so the whole window has to be reachable, not just its contents.
  const QRect screen = Main().screen()->availableGeometry();
  const QRect frame = Main().frameGeometry();
  EXPECT_TRUE(screen.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST_F(RunOutcomeWindow, AMissingSourceIsCountedWithItsReason) {
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  // One folder of the list exists and the other is never made: the run has to go on with the first
  // and still report the second.
  StartWith("[Source]\nImage=On\nDir=C:\\Data,C:\\nothere\n[Dest]\nDir=E:\\\nSame=2\n");
  Main().R2->trigger();
  // The first panel still tells of a finished run; the missing folder is told only by the second
  // panel's icon and tooltip.
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  EXPECT_FALSE(Panel()->isHidden());
  EXPECT_FALSE(Panel()->icon().isNull());
  EXPECT_TRUE(
      Panel()->toolTip().contains(QString::fromUtf8("検索フォルダがありません: C:\\nothere")))
      << Panel()->toolTip().toStdString();
  // The source drive becomes a folder of the target path: C:\Data\a.jpg lands in CDrive\Data below
  // E:\ImageDir.
  EXPECT_EQ(box_.ReadFile("E:\\ImageDir\\CDrive\\Data\\a.jpg"), "a");
}

TEST_F(RunOutcomeWindow, AStartIntoTheFallbackDestinationIsRefusedAndWritesNothing) {
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  // E:\Unplugged is never created in the sandbox, so the destination is already missing when the
  // windows load the settings.
  StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Unplugged\nSame=2\n");
  Main().R2->trigger();
  const QString why = QString::fromUtf8(
      "保存先フォルダ E:\\Unplugged "
      "がないため実行しません。パラメータの設定で保存先フォルダを選んで"
      "ください");
  EXPECT_EQ(Status(), why);
  ASSERT_EQ(errors_.size(), 1);
  // The error display gets the status text with a full stop added, so the two must not be compared
  // as equal.
  EXPECT_EQ(errors_[0], why + ".");
  EXPECT_FALSE(box_.Exists("C:\\ImageDir"));
  // Empty lists show that the refusal comes before the run has logged a single row.
  EXPECT_EQ(Main().ListBox1->model()->rowCount(), 0);
  EXPECT_EQ(Main().ListBox2->model()->rowCount(), 0);
  EXPECT_TRUE(Main().SpeedButton1->isEnabled());
}

TEST_F(RunOutcomeWindow, TheSummaryAndTheReasonsReachTheSavedLogAndTheClipboard) {
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  box_.WriteFile("C:\\Data\\b.jpg", "b");
  box_.MakeDir("E:\\ImageDir\\CDrive\\Data\\b.jpg");  // a folder in the way of b's copy
  StartWith("[Source]\nImage=On\nDir=C:\\Data,C:\\nothere\n[Dest]\nDir=E:\\\nSame=2\n");
  Main().R2->trigger();
  const RunSummary& s = Main().Engine().Summary();
  // One of each: a.jpg is copied, b.jpg fails on the folder that has its name, and C:\nothere is
  // the missing source.
  EXPECT_EQ(s.copied, 1u);
  EXPECT_EQ(s.failed, 1u);
  EXPECT_EQ(s.missing_sources, 1u);
  const QString summary = Q(SummaryText(s));
  // Only the counts are compared; what follows the failure count is left open.
  EXPECT_TRUE(summary.startsWith(
      QString::fromUtf8("コピー 1、最新のまま 0、別名 0、コピーしない 0、失敗 1、")))
      << summary.toStdString();
  // The first panel keeps the documented status; the second shows the summary
  // (whole, or cut with the whole as its tooltip).
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  const QString shown = Panel()->text();
  EXPECT_TRUE(shown == summary || Panel()->toolTip().startsWith(summary + "\n"))
      << shown.toStdString();
  // At the window's own size not cut: the summary, or its short form.
  EXPECT_TRUE(shown == summary || shown == Q(ShortSummaryText(s))) << shown.toStdString();
  EXPECT_LE(Main().minimumSizeHint().width(), Main().width());

  // F8 (実行 > 次の失敗行へ) goes to the failed line.
  ui::StringListBox* log = Main().ListBox2;
  // Fatal on purpose: the lines below dereference the action.
  ASSERT_TRUE(Main().NextFailure);
  EXPECT_EQ(Main().NextFailure->shortcut(), QKeySequence(Qt::Key_F8));
  // In the menu 実行, beside バックアップ実行.
  EXPECT_TRUE(
      Main().NextFailure->associatedObjects().contains(Main().R2->associatedObjects().value(0)));
  Main().NextFailure->trigger();
  const QString failed_line = QString::fromUtf8("E:\\ImageDir\\CDrive\\Data\\b.jpg :コピー失敗!!");
  // Without a current row the index is invalid and its row is -1, so this stops the test before
  // the row's text is read.
  ASSERT_GE(log->currentIndex().row(), 0);
  EXPECT_EQ(log->currentIndex().data().toString(), failed_line);

  // Ctrl+C carries the reason after a tab; the saved log too, then the
  // source folder that was missing, then the summary.
  QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            failed_line + QString::fromUtf8("\tコピー先の置き換えに失敗: ディレクトリです\n"));
  // The picker has to answer with a path of the host system, while box_.ReadFile takes the
  // sandbox's own spelling of the same file.
  const std::string file = box_.Host("C:\\log.txt");
  TFormMain::SaveFilePicker = [&](QWidget*) { return Q(file); };
  Main().SaveLogClick();
  const std::string saved = box_.ReadFile("C:\\log.txt");
  EXPECT_NE(
      saved.find(failed_line.toStdString() + "\tコピー先の置き換えに失敗: ディレクトリです\n"),
      std::string::npos)
      << saved;
  EXPECT_TRUE(saved.ends_with("検索フォルダがありません: C:\\nothere\n" + SummaryText(s) + "\n"))
      << saved;
}

TEST_F(RunOutcomeWindow, TheParametersDialogReopensWhereItsTabOrderStarts) {
  StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\\n");
  Para().show();
  QApplication::processEvents();
  QLineEdit* images = Para().ExtEdits[0];
  images->setFocus(Qt::TabFocusReason);
  images->selectAll();
  // Makes sure there is a selection to lose; otherwise the check after reopening would pass
  // without proving anything.
  ASSERT_TRUE(images->hasSelectedText());
  Para().hide();
  Para().show();
  QApplication::processEvents();
  // focusWidget() gives the dialog's own focus child even when the window is not the active one,
  // so the check does not depend on a window manager.
  EXPECT_EQ(Para().focusWidget(), Para().CheckBoxes[0]);
  EXPECT_FALSE(images->hasSelectedText());
  // A close box only: no minimise or maximise button asked of the window manager.
  const Qt::WindowFlags flags = Para().windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  Para().hide();
}

TEST_F(RunOutcomeWindow, TheFolderPickerOpensAtTheFolderTheEditNamesElseAtHome) {
  box_.MakeDir("C:\\Data");
  StartWith("[Source]\nImage=On\nDir=C:\\nothere\n[Dest]\nDir=E:\\\n");
  QString start;
  // Records the starting folder and returns a null string, as a cancelled folder dialog does.
  TFormPara::FolderPicker = [&](QWidget*, const QString&, const QString& at) {
    start = at;
    return QString();
  };
  struct Case {
    const char* source_dir;
    std::string expected;
  };
  // Of a comma-separated list the existing first folder is expected alone; a folder that does not
  // exist and an empty edit both lead to the home folder.
  const Case cases[] = {
      {"C:\\Data", box_.Host("C:\\Data")},
      {"C:\\Data, C:\\nothere", box_.Host("C:\\Data")},
      {"C:\\nothere", HomeFolder()},
      {"", HomeFolder()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source_dir);
    Para().SourceDir->setText(QString::fromUtf8(c.source_dir));
    QTest::mouseClick(Para().DirBtn, Qt::LeftButton);
    EXPECT_EQ(start.toStdString(), c.expected);
  }
}

TEST_F(RunOutcomeWindow, AShortDestinationIsAskedAboutWithYesAndNo) {
  StartWith("");
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    QString text, title;
    QStringList buttons;
    // Queued before the question is asked, because ConfirmShortSpace returns only after an answer.
    // The timer fires inside the box's own event loop, where the box is the active modal widget.
    QTimer::singleShot(0, &Main(), [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      title = box->windowTitle();
      // The captions are collected before any click, since a click closes the box.
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QString::fromUtf8(yes ? "はい" : "いいえ")) button->click();
      }
    });
    // The sizes are shown in units of 2^30 bytes: 13207024435 / 1073741824 gives 12.3 and
    // 8697308774 / 1073741824 gives 8.1.
    EXPECT_EQ(Main().Monitor().ConfirmShortSpace("E:\\", 13207024435, 8697308774), yes);
    EXPECT_EQ(
        text,
        QString::fromUtf8(
            "保存先の空き領域が足りません。必要: 12.3 GB、空き: 8.1 GB。それでも実行しますか？"));
    EXPECT_EQ(title, QString::fromUtf8("ピコレム"));
    // The order of buttons in a message box depends on the platform's style, so the captions are
    // sorted before comparing.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("いいえ"), QString::fromUtf8("はい")}));
  }
}

}  // namespace
}  // namespace pikorem::testing
