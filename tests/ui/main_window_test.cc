// The main window: start-up state, runs from the toolbar and the menu, the stop
// command, a refused second start and closing during a run.
#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backup_engine.h"
#include "front/run_binding.h"
#include "ui/UnitVersion.h"
#include "ui/string_list.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

// Reads the rows through the model, top to bottom, so a test compares the display text and not the
// engine's own records.
QStringList Rows(const ui::StringListBox* list) {
  QStringList rows;
  for (int i = 0; i < list->model()->rowCount(); ++i) {
    rows << list->model()->index(i, 0).data().toString();
  }
  return rows;
}

// Fixture for the main window tests. It adds a small source tree with a known result, a way to act
// in the middle of a run, and the toolbar state expected between runs.
class MainWindow : public WindowTest {
 protected:
  // Two pictures and a text file below C:\Data; pictures go to E:\Out.
  void StartWithPictures() {
    // The extensions are chosen for the search: b.txt must be left out because only pictures are
    // switched on, and c.JPG must be found although the list has .jpg in small letters.
    box_.WriteFile("C:\\Data\\a.jpg", "aa");
    box_.WriteFile("C:\\Data\\b.txt", "bb");
    box_.WriteFile("C:\\Data\\Sub\\c.JPG", "cc");
    box_.MakeDir("E:\\Out");
    // Same counts from one in the settings file, so 3 is the third choice for files that already
    // exist.
    StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=3\n");
  }
  // Runs `during` once, inside the first pump of the next run.
  void DuringRun(std::function<void()> during) {
    // A run handles pending events at intervals; at zero it does so at its first chance, and that
    // is when the zero timer below fires. Call this just before starting the run: if events are
    // handled in between, the callback fires too early. The timer fires once, so a second run in
    // the same test is not disturbed.
    Main().Monitor().set_pump_interval(std::chrono::milliseconds(0));
    QTimer::singleShot(0, &Main(), [during = std::move(during)] { during(); });
  }
  // Between runs a new run and the parameters are on offer and stop is not; during a run the three
  // are the other way round.
  void ExpectIdleToolbar() {
    EXPECT_TRUE(Main().SpeedButton1->isEnabled());
    EXPECT_TRUE(Main().SpeedButton2->isEnabled());
    EXPECT_FALSE(Main().SpeedButton3->isEnabled());
  }
};

// Starts the program twice, first on defaults and then on saved values, and expects the same
// empty, idle window both times. Only the values loaded into the dialog differ.
TEST_F(MainWindow, StartsEmptyAndIdleWithOrWithoutSettings) {
  for (bool with_settings : {false, true}) {
    SCOPED_TRACE(with_settings);
    if (with_settings) {
      StartWith("[Source]\nImage=On\nDir=D:\\Photos\n[Dest]\nDir=E:\\\nSame=2\n");
    } else {
      Start("C:\\None.Ini");
    }
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().ListBox1->model()->rowCount(), 0);
    EXPECT_EQ(Main().ListBox2->model()->rowCount(), 0);
    EXPECT_EQ(Main().DisplayLabel->text(), QString());
    ExpectIdleToolbar();
    EXPECT_FALSE(Main().Monitor().StopFlag());
    EXPECT_TRUE(errors_.isEmpty());
    // The parameters were loaded into the dialog.
    TFormPara& p = Para();
    EXPECT_EQ(p.CheckBoxes[0]->isChecked(), with_settings);
    EXPECT_EQ(p.SourceDir->text(), with_settings ? "D:\\Photos" : "C:\\My Documents");
    EXPECT_EQ(p.Model().destination(), with_settings ? "E:\\" : "C:\\");
    // The file's Same=2 selects the item at index 1, because the items count from zero. Without a
    // settings file the first item is selected.
    EXPECT_TRUE(p.SameFileItems[with_settings ? 1 : 0]->isChecked());
    // The file in the second pass has no folder or extension entries, so the defaults must show in
    // both passes.
    EXPECT_EQ(p.FolderNames[0]->text(), "ImageDir");
    EXPECT_EQ(p.ExtEdits[0]->text(), ".jpg,.jpeg,.gif,.bmp,.tif");
    // Ends this program before the next pass starts another one in the same fixture.
    program_.reset();
  }
}

TEST_F(MainWindow, FailedLoadingIsShownAndLeavesTheLayoutState) {
  // Neither the saved destination nor "C:\" can be made current.
  AddSettings("[Dest]\nDir=Q:\\Nowhere\n");
  const std::string settings = box_.SettingsFile();
  // With the host folder behind C: gone, the fallback for the destination fails as well as the
  // saved one.
  std::filesystem::remove_all(box_.Host("C:\\"));
  Start(settings);
  EXPECT_TRUE(Main().isVisible());
  ASSERT_EQ(errors_.size(), 1);
  // A start that succeeds empties this label and disables the stop button. The label still showing
  // its own name and three enabled buttons therefore prove that loading ended before those steps.
  EXPECT_EQ(Main().DisplayLabel->text(), "DisplayLabel");
  EXPECT_TRUE(Main().SpeedButton1->isEnabled());
  EXPECT_TRUE(Main().SpeedButton2->isEnabled());
  EXPECT_TRUE(Main().SpeedButton3->isEnabled());
  // Loading stopped before the type folders.
  EXPECT_EQ(Para().FolderNames[0]->text(), "FolderName1");
}

TEST_F(MainWindow, RunFromTheToolbarFillsBothListsAndTheStatus) {
  StartWithPictures();
  bool toolbar_during_run[3] = {};
  // The states are only stored here and checked after the run, when the toolbar has already gone
  // back to idle.
  DuringRun([&] {
    toolbar_during_run[0] = Main().SpeedButton1->isEnabled();
    toolbar_during_run[1] = Main().SpeedButton2->isEnabled();
    toolbar_during_run[2] = Main().SpeedButton3->isEnabled();
  });
  QTest::mouseClick(Main().SpeedButton1, Qt::LeftButton);
  QApplication::processEvents();

  EXPECT_FALSE(toolbar_during_run[0]);
  EXPECT_FALSE(toolbar_during_run[1]);
  EXPECT_TRUE(toolbar_during_run[2]);
  // Search order is not part of the test, so both lists are sorted first. Capitals sort before
  // small letters, which puts Sub\c.JPG ahead of a.jpg.
  EXPECT_EQ(Sorted(Rows(Main().ListBox1)),
            (std::vector<std::string>{"C:\\Data\\Sub\\c.JPG", "C:\\Data\\a.jpg"}));
  // A target path is the destination, the type's folder, the source drive as a folder, then the
  // path below that drive: C:\Data\a.jpg becomes E:\Out\ImageDir\CDrive\Data\a.jpg.
  EXPECT_EQ(Sorted(Rows(Main().ListBox2)),
            (std::vector<std::string>{"E:\\Out\\ImageDir\\CDrive\\Data\\Sub\\c.JPG :コピーOK",
                                      "E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg :コピーOK"}));
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  EXPECT_EQ(Main().DisplayLabel->text(), ".jpg,.jpeg,.gif,.bmp,.tif");
  // The range of the bar is the number of files found, two here, and a finished run stands at its
  // end.
  EXPECT_EQ(Main().ProgBar->maximum(), 2);
  EXPECT_EQ(Main().ProgBar->value(), 2);
  // The documented item height, or a line of the font where that is taller.
  EXPECT_EQ(Main().ListBox1->sizeHintForRow(0),
            std::max(12, QFontMetrics(Main().ListBox1->font()).height()));
  EXPECT_EQ(box_.ReadFile("E:\\Out\\ImageDir\\CDrive\\Data\\Sub\\c.JPG"), "cc");
  ExpectIdleToolbar();
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindow, ARunThatFindsNothingEndsIdleWithAnEmptyBar) {
  // A source folder that does not exist is no error: the run ends with the usual closing message
  // and two empty lists.
  StartWith("[Source]\nImage=On\nDir=C:\\Missing\n[Dest]\nDir=E:\\\n");
  Main().R2->trigger();
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  EXPECT_EQ(Main().ListBox1->model()->rowCount(), 0);
  EXPECT_EQ(Main().ListBox2->model()->rowCount(), 0);
  // No folder was searched, so the extension display keeps its empty text.
  EXPECT_EQ(Main().DisplayLabel->text(), QString());
  // Not a busy indicator: an empty range would make it one.
  EXPECT_LT(Main().ProgBar->minimum(), Main().ProgBar->maximum());
  EXPECT_EQ(Main().ProgBar->value(), Main().ProgBar->minimum());
  ExpectIdleToolbar();
}

TEST_F(MainWindow, StopButtonDuringARunEndsIt) {
  StartWithPictures();
  // Stop is pressed in the first pump, before any copy has been made, so there must be neither a
  // result row nor a type folder at the destination.
  DuringRun([&] { QTest::mouseClick(Main().SpeedButton3, Qt::LeftButton); });
  Main().R2->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Status(), QString::fromUtf8("中止しました!!"));
  EXPECT_EQ(Main().ListBox2->model()->rowCount(), 0);
  EXPECT_FALSE(box_.Exists("E:\\Out\\ImageDir"));
  // A stopped run keeps the flag set until the next run clears it.
  EXPECT_TRUE(Main().Monitor().StopFlag());
  // The second run proves that the flag left by the first does not stop it at once.
  Main().R2->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
}

TEST_F(MainWindow, StopWhileIdleOnlySetsTheFlag) {
  StartWithPictures();
  Main().N2->trigger();
  EXPECT_TRUE(Main().Monitor().StopFlag());
  // With no run to end there is nothing to report, so the status text stays empty.
  EXPECT_EQ(Status(), QString());
  ExpectIdleToolbar();
}

TEST_F(MainWindow, ASecondStartDuringARunIsRefused) {
  StartWithPictures();
  bool running = false;
  std::size_t found_before = 0, found_after = 0;
  DuringRun([&] {
    running = Main().Engine().Running();
    found_before = Main().Engine().Found().size();
    // This nested call has to come back at once. Had it started a run, the number of files found
    // could differ before and after it.
    Main().R2->trigger();  // from the menu, which stays enabled
    found_after = Main().Engine().Found().size();
  });
  Main().R2->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(running);
  EXPECT_EQ(found_after, found_before);
  // Two rows in each list, not four, show that the refused start added nothing.
  EXPECT_EQ(Main().ListBox1->model()->rowCount(), 2);
  EXPECT_EQ(Main().ListBox2->model()->rowCount(), 2);
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  ExpectIdleToolbar();
}

TEST_F(MainWindow, ClosingDuringARunEndsTheProgramWhenTheRunIsOver) {
  StartWithPictures();
  bool shown_after_close = false;
  // Both start as true, so the test passes only if the callback really ran and saw the dialogs
  // closed.
  bool para_stayed_open = true;
  bool version_stayed_open = true;
  QString second_panel;
  DuringRun([&] {
    // During a run this only notes the wish to close; the window stays until the run is over.
    Main().Exit1->trigger();
    shown_after_close = Main().isVisible();
    // A hidden panel leaves the string empty, so the comparison below also proves that the notice
    // was on show.
    if (!Main().StatusPanel2->isHidden()) second_panel = Main().StatusPanel2->text();
    // Dialogs asked for now close at once (a modal one would block here).
    Main().N1->trigger();
    para_stayed_open = Para().isVisible();
    Main().A1->trigger();
    version_stayed_open = program_->FormVersion().isVisible();
  });
  Main().R2->trigger();
  EXPECT_TRUE(shown_after_close);
  // Whole, at the window's first size: the wait, and how to end it sooner.
  EXPECT_EQ(second_panel,
            QString::fromUtf8("実行後に終了します（「実行を中止する」で今すぐ終了）"));
  EXPECT_FALSE(para_stayed_open);
  EXPECT_FALSE(version_stayed_open);
  EXPECT_TRUE(Main().CloseRequested());
  // No events are handled between the end of the run and this check, so the window must already be
  // closed when the trigger returns.
  EXPECT_FALSE(Main().isVisible());
  // The run went on to its end.
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  EXPECT_EQ(Main().ListBox2->model()->rowCount(), 2);
}

TEST_F(MainWindow, ClosingWhileIdleClosesAtOnce) {
  StartWithPictures();
  Main().Exit1->trigger();
  EXPECT_FALSE(Main().isVisible());
  // The request flag belongs to a postponed close; closing while idle does not set it.
  EXPECT_FALSE(Main().CloseRequested());
}

TEST_F(MainWindow, PlaceAndSizeAreKeptInASectionOfTheirOwn) {
  // Without a kept geometry the window has its documented size.
  StartWith("[Source]\nDir=D:\\Photos\n[Mine]\nKey=kept\n");
  EXPECT_EQ(Main().frameGeometry().size(), QSize(598, 513));
  Main().setGeometry(40, 50, 700, 560);
  QApplication::processEvents();
  // Read back rather than taken from the numbers above, so the later comparison is with the place
  // the window really got.
  const QRect placed = Main().geometry();
  Main().Exit1->trigger();
  EXPECT_FALSE(Main().isVisible());
  EXPECT_NE(ReadSetting("Window", "MainGeometry"), "<missing>");
  // Everything else in the file stays.
  EXPECT_EQ(ReadSetting("Source", "Dir"), "D:\\Photos");
  EXPECT_EQ(ReadSetting("Mine", "Key"), "kept");
  // The first program must be gone before the second reads the file, as in a real restart.
  program_.reset();

  Start(box_.SettingsFile());
  EXPECT_EQ(Main().geometry(), placed);
  // Saving the parameters keeps the window's section.
  Para().SaveBtnClick();
  EXPECT_NE(ReadSetting("Window", "MainGeometry"), "<missing>");
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindow, AKeptGeometryIsBroughtOntoTheScreen) {
  // On a screen 800 wide at x = 0 the file holds -900,20,2200,400: the window starts 900 to the
  // left and ends 500 beyond the right edge. It must come back 800 wide and wholly on the screen,
  // with its height of 400 unchanged.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Wider than the screen and far off to the left, as after a run on a larger display.
  StartWith("[Window]\nMainGeometry=" + std::to_string(screen.x() - 900) + ",20," +
            std::to_string(screen.width() + 1400) + ",400\n");
  EXPECT_TRUE(screen.contains(Main().frameGeometry()))
      << Main().frameGeometry().x() << "," << Main().frameGeometry().width();
  EXPECT_EQ(Main().frameGeometry().width(), screen.width());
  EXPECT_EQ(Main().frameGeometry().height(), 400);
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindow, AGeometryInQtsOwnFormIsStillReadAndKeptInTheSharedForm) {
  StartWith("");
  Main().setGeometry(60, 70, 650, 480);
  QApplication::processEvents();
  const QRect placed = Main().geometry();
  // Qt's own form is a binary block, written here as Base64 text, unlike the four plain numbers of
  // the shared form.
  const std::string qt_form = Main().saveGeometry().toBase64().toStdString();
  program_.reset();
  AddSettings("[Window]\nMainGeometry=" + qt_form + "\n");
  Start(box_.SettingsFile());
  EXPECT_EQ(Main().geometry(), placed);
  Main().Exit1->trigger();
  // The shared form holds the frame, not the inner area: x, y, width and height with commas
  // between. Closing rewrites the old entry in this form.
  const QRect frame = Main().frameGeometry();
  EXPECT_EQ(ReadSetting("Window", "MainGeometry"),
            std::to_string(frame.x()) + "," + std::to_string(frame.y()) + "," +
                std::to_string(frame.width()) + "," + std::to_string(frame.height()));
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindow, AGeometryThatCannotBeReadIsIgnored) {
  StartWith("[Window]\nMainGeometry=not a geometry\n");
  // An unreadable entry counts as none: the window gets its first size and no error is shown.
  EXPECT_EQ(Main().frameGeometry().size(), QSize(598, 513));
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindow, QtSpeaksJapaneseOnAJapaneseDesktop) {
  EXPECT_EQ(ui::QtTranslationFor(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
  const std::unique_ptr<QTranslator> japanese =
      ui::QtTranslationFor(QLocale(QLocale::Japanese, QLocale::Japan));
  ASSERT_NE(japanese, nullptr) << "qtbase_ja.qm is missing (Debian package qt6-translations-l10n)";
  // Installed just for the two lookups and taken out again before the checks, so later tests see
  // Qt's untranslated texts.
  QApplication::installTranslator(japanese.get());
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  const QString look_in = QCoreApplication::translate("QFileDialog", "Look in:");
  QApplication::removeTranslator(japanese.get());
  // Compares only against the source text, so the test does not depend on the wording of the
  // translation.
  EXPECT_NE(cancel, "Cancel");
  EXPECT_NE(look_in, "Look in:");
}

TEST_F(MainWindow, ParametersAndVersionOpenModally) {
  StartWithPictures();
  bool para_modal = false, version_modal = false;
  // The timer is set before the dialog opens because a modal dialog blocks the caller. It fires
  // inside the dialog's own event loop, notes the state and closes it; without that the click
  // below would not return.
  QTimer::singleShot(0, &Main(), [&] {
    para_modal = Para().isVisible() && Para().isModal();
    Para().CloseBtn->click();
  });
  QTest::mouseClick(Main().SpeedButton2, Qt::LeftButton);
  QTimer::singleShot(0, &Main(), [&] {
    version_modal = program_->FormVersion().isVisible() && program_->FormVersion().isModal();
    program_->FormVersion().OKBtn->click();
  });
  Main().A1->trigger();
  EXPECT_TRUE(para_modal);
  EXPECT_TRUE(version_modal);
  EXPECT_FALSE(Para().isVisible());
  EXPECT_FALSE(program_->FormVersion().isVisible());
}

}  // namespace
}  // namespace pikorem::testing
