// The parameters dialog: live values, saving, the folder picker's append rule,
// the destination widgets, the source list, keys and tab order.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "engine/backup_engine.h"
#include "ui/UnitSource.h"
#include "ui/drive_widgets.h"
#include "ui/icons.h"
#include "ui/string_list.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

// Fixture for the dialog tests. It puts the shared folder picker back after each test and can run
// a real backup to show which files the live values select.
class ParaDialog : public WindowTest {
 protected:
  // The picker is shared by the whole class, so a replacement left in place would reach into later
  // tests.
  void TearDown() override {
    TFormPara::FolderPicker = saved_picker_;
    WindowTest::TearDown();
  }
  // Does a whole run, copying included, and returns the paths the engine found. Each is copied
  // into a string of its own, so the result stays valid after the next run.
  QStringList FoundAfterRun() {
    Main().R2->trigger();
    QStringList rows;
    for (std::size_t i = 0; i < Main().Engine().Found().size(); ++i) {
      rows << QString::fromStdString(std::string(Main().Engine().Found()[i]));
    }
    return rows;
  }

  // Taken when the fixture is built, before the test body can put its own picker in.
  TFormPara::FolderPickerFn saved_picker_ = TFormPara::FolderPicker;
};

TEST_F(ParaDialog, CheckBoxesAndOthersApplyAtOnceOtherListsOnlyWhenSaved) {
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  box_.WriteFile("C:\\Data\\b.wav", "b");
  box_.WriteFile("C:\\Data\\c.png", "c");
  box_.WriteFile("C:\\Data\\d.pas", "d");
  StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\\n");
  TFormPara& p = Para();

  // A check box changed without saving takes effect for the next run.
  QTest::mouseClick(p.CheckBoxes[0], Qt::LeftButton);
  // Index 0 is the picture type and index 2 music. The first click switches pictures off and this
  // one switches music on, so only b.wav may be found.
  QTest::mouseClick(p.CheckBoxes[2], Qt::LeftButton);
  EXPECT_EQ(Sorted(FoundAfterRun()), std::vector<std::string>{"C:\\Data\\b.wav"});

  // An edited picture list does not, until it is saved.
  p.CheckBoxes[0]->setChecked(true);
  p.CheckBoxes[2]->setChecked(false);
  p.ExtEdits[0]->setText(".png");
  // The edit already says .png, yet the run still goes by the old picture list and finds a.jpg.
  EXPECT_EQ(Sorted(FoundAfterRun()), std::vector<std::string>{"C:\\Data\\a.jpg"});
  // An extension in no active list gets a folder named after itself, without the dot and in
  // capitals.
  EXPECT_EQ(p.Model().GetFolderName(".PNG"), "PNG");

  // The "Others" list does, saved or not.
  p.CheckBoxes[8]->setChecked(true);
  p.ExtEdits[8]->setText(".png");
  // Now a.jpg comes from the old picture list and c.png from the list of others, which is read
  // live.
  EXPECT_EQ(Sorted(FoundAfterRun()),
            (std::vector<std::string>{"C:\\Data\\a.jpg", "C:\\Data\\c.png"}));
  // The same extension now belongs to the others and so goes to their folder; the question is
  // asked in capitals and the list has small letters.
  EXPECT_EQ(p.Model().GetFolderName(".PNG"), "OthersDir");

  // Nothing of this reached the settings file.
  EXPECT_EQ(ReadSetting("Source", "Image"), "On");
  EXPECT_EQ(ReadSetting("Source", "Others"), "<missing>");
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ParaDialog, SavingWritesTheLiveValues) {
  box_.MakeDir("E:\\Backup");
  StartWith("[Dest]\nSame=5\n");
  TFormPara& p = Para();
  // Only 1 to 4 stand for a choice. The file's 5 is out of range and loads as -1, no choice at
  // all.
  EXPECT_EQ(p.Model().policy, -1);
  p.CheckBoxes[3]->setChecked(true);
  p.ExtEdits[3]->setText(".xls,.xlsx");
  p.FolderNames[8]->setText("Misc");
  p.SourceDir->setText("C:\\A,D:\\B");
  QTest::mouseClick(p.SameFileItems[3], Qt::LeftButton);
  // The trailing backslash is given on purpose: the saved value below is E:\Backup without it.
  ASSERT_TRUE(p.Model().SetDestination("E:\\Backup\\"));
  QTest::mouseClick(p.SaveBtn, Qt::LeftButton);

  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_EQ(ReadSetting("Source", "Excel"), "On");
  // Types that are switched off are written as Off, not left out of the file.
  EXPECT_EQ(ReadSetting("Source", "Image"), "Off");
  EXPECT_EQ(ReadSetting("Source", "Dir"), "C:\\A,D:\\B");
  EXPECT_EQ(ReadSetting("Dest", "Dir"), "E:\\Backup");
  // The item at index 3 is saved as 4, the reverse of the shift made on loading.
  EXPECT_EQ(ReadSetting("Dest", "Same"), "4");
  EXPECT_EQ(ReadSetting("Folder", "Others"), "Misc");
  EXPECT_EQ(ReadSetting("Ext", "Excel"), ".xls,.xlsx");
  // The list indexes are one ahead of the edits here: the text of ExtEdits[3] lands in
  // ext_list[4]. Saving also takes it into use.
  EXPECT_EQ(p.Model().ext_list[4], ".xls,.xlsx");
}

// With no choice made, the key is written with an empty value. It is neither dropped, which would
// read as <missing>, nor set to a number.
TEST_F(ParaDialog, NoPolicySavesAnEmptySame) {
  StartWith("[Dest]\nSame=\n");
  for (QRadioButton* item : Para().SameFileItems) EXPECT_FALSE(item->isChecked());
  Para().SaveBtnClick();
  EXPECT_EQ(ReadSetting("Dest", "Same"), "");
}

TEST_F(ParaDialog, AFailedSaveGoesToTheErrorDisplayNamingTheHostFile) {
  // A folder where the settings file should be cannot be written. The error
  // names the file as the host names it, whether its drive form is a mapped
  // letter or Z: (the host's root).
  const std::string outside = box_.root() + "/Locked.Ini";
  std::filesystem::create_directory(outside);
  // The first file lies on a mapped drive. The second lies outside the mapped folders, so its
  // system path is made from the host path. Both errors must name the host path.
  const struct {
    std::string settings;  // system path
    std::string host;
  } cases[] = {
      {"C:\\Locked.Ini", box_.Host("C:\\Locked.Ini")},
      {box_.fs().FromNativePath(outside), outside},
  };
  box_.MakeDir("C:\\Locked.Ini");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    // The list is emptied for each case, so the count of one below covers this start and this save
    // alone.
    errors_.clear();
    Start(c.settings);
    Para().CheckBoxes[1]->setChecked(true);
    QTest::mouseClick(Para().SaveBtn, Qt::LeftButton);
    ASSERT_EQ(errors_.size(), 1);
    // The dialog's message has no full stop; the one expected here is added on the way to the
    // display.
    EXPECT_EQ(errors_[0], QString::fromStdString(c.host + " に書き込めません."));
    // The dialog and its live values stay as they were.
    EXPECT_TRUE(Para().Model().enabled[1]);
    program_.reset();
  }
  // Makes sure the second case really used the Z: form; under a mapped letter it would only repeat
  // the first.
  EXPECT_EQ(cases[1].settings.substr(0, 3), "Z:\\");
}

TEST_F(ParaDialog, PickedFoldersAreAppendedWithACommaInTheDriveForm) {
  box_.MakeDir("D:\\Photos");
  Start("C:\\None.Ini");
  const std::string photos = box_.Host("D:\\Photos");
  // An empty field gets no leading comma, a folder already in the list is added again, and an
  // empty pick leaves the text alone.
  const struct {
    const char* before;
    std::string picked;  // host path; empty = cancelled
    const char* after;
  } cases[] = {
      {"C:\\My Documents", photos, "C:\\My Documents,D:\\Photos"},
      {"", photos, "D:\\Photos"},
      {"D:\\Photos", photos, "D:\\Photos,D:\\Photos"},
      {"C:\\My Documents", "", "C:\\My Documents"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    QString title;
    // Stands in for the system's folder dialog, which would block the test. It keeps the title it
    // was given and returns a host path, which the dialog must turn into the drive form.
    TFormPara::FolderPicker = [&](QWidget*, const QString& t, const QString&) {
      title = t;
      return QString::fromStdString(c.picked);
    };
    Para().SourceDir->setText(c.before);
    QTest::mouseClick(Para().DirBtn, Qt::LeftButton);
    EXPECT_EQ(title, QString::fromUtf8("フォルダを選択して下さい。"));
    EXPECT_EQ(Para().SourceDir->text(), c.after);
    // The model follows at once, without saving, so the next run would already search the added
    // folder.
    EXPECT_EQ(Para().Model().source_dir, c.after);
  }
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ParaDialog, DirectoryListAndDriveSelectorMoveTheDestination) {
  box_.MakeDir("E:\\Out\\Pictures");
  box_.MakeDir("E:\\Out\\Music");
  box_.MakeDir("E:\\Out\\.hidden");
  StartWith("[Dest]\nDir=E:\\Out\n");
  TFormPara& p = Para();
  ui::DirectoryListBox* list = p.TipDirectoryBox;
  QStringList rows;
  // The list shows the way from the root down to the current folder and then that folder's
  // subfolders by name. Hidden folders such as .hidden are left out.
  for (int i = 0; i < list->count(); ++i) rows << QString::fromStdString(list->PathAt(i));
  EXPECT_EQ(rows, QStringList({"E:\\", "E:\\Out", "E:\\Out\\Music", "E:\\Out\\Pictures"}));
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(p.TipDriveBox->Drive(), "E:");

  // Opening a folder makes it the destination and the working directory.
  emit list->itemActivated(list->item(3));
  EXPECT_EQ(p.Model().destination(), "E:\\Out\\Pictures");
  EXPECT_EQ(box_.fs().CurrentDir(), "E:\\Out\\Pictures");
  EXPECT_EQ(list->Directory(), "E:\\Out\\Pictures");

  // Choosing a drive opens its root and the list follows.
  const int d = p.TipDriveBox->findData("D:", Qt::UserRole);
  ASSERT_GE(d, 0);
  p.TipDriveBox->setCurrentIndex(d);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
  // has to send it itself.
  emit p.TipDriveBox->activated(d);
  EXPECT_EQ(p.Model().destination(), "D:\\");
  EXPECT_EQ(list->Directory(), "D:\\");
  EXPECT_EQ(p.TipDriveBox->Drive(), "D:");
  EXPECT_TRUE(errors_.isEmpty());

  QTest::mouseClick(p.SaveBtn, Qt::LeftButton);
  // A drive root keeps its backslash when saved, unlike a folder below it.
  EXPECT_EQ(ReadSetting("Dest", "Dir"), "D:\\");
}

TEST_F(ParaDialog, TheCurrentFolderKeepsItsMarkWhateverIsSelected) {
  box_.MakeDir("E:\\Out\\Backup");
  box_.MakeDir("E:\\Out\\Music");
  StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=2\n");
  TFormPara& p = Para();
  p.show();
  QApplication::processEvents();
  ui::DirectoryListBox* list = p.TipDirectoryBox;
  // Collects the rows marked as the open folder and checks on the way that icon and bold type
  // agree on every row. Equal cache keys mean both icons are copies of the same one.
  auto marked_rows = [&] {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      const bool open = item->icon().cacheKey() == ui::OpenFolderIcon().cacheKey();
      EXPECT_EQ(open, item->font().bold()) << i;
      if (open) rows << QString::fromStdString(list->PathAt(i));
    }
    return rows;
  };
  EXPECT_EQ(marked_rows(), QStringList{"E:\\Out"});

  // A single click moves the highlight, not the destination nor its mark.
  const int backup = 2;
  ASSERT_EQ(list->PathAt(backup), "E:\\Out\\Backup");
  // The click goes to the viewport because that is the widget of an item view that receives mouse
  // events.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(backup)).center());
  EXPECT_EQ(list->currentRow(), backup);
  EXPECT_EQ(p.Model().destination(), "E:\\Out");
  EXPECT_EQ(marked_rows(), QStringList{"E:\\Out"});
  // Two positions are kept apart: the highlighted row is now 2, the row of the open folder is
  // still 1.
  EXPECT_EQ(list->DirectoryRow(), 1);
  p.hide();

  // Folders made by a run appear when the dialog is shown again.
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  Main().R2->trigger();
  // Confirms that the run made the folder; without it the check on the list would prove nothing.
  ASSERT_TRUE(box_.Exists("E:\\Out\\ImageDir"));
  // The list was filled before the run, so showing the dialog again has to read the folders anew.
  p.show();
  QApplication::processEvents();
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << QString::fromStdString(list->PathAt(i));
  EXPECT_TRUE(rows.contains("E:\\Out\\ImageDir")) << rows.join(' ').toStdString();
  EXPECT_EQ(marked_rows(), QStringList{"E:\\Out"});
  p.hide();
}

TEST_F(ParaDialog, ADestinationThatCannotBeOpenedIsNamedInTheErrorDisplay) {
  Start("C:\\None.Ini");
  // Calls the list's open handler directly, since no row exists for a folder that is not there.
  // Guard passes the exception on to the error display.
  ui::Guard([&] { Para().TipDirectoryBox->on_open("E:\\Gone"); });
  ASSERT_EQ(errors_.size(), 1);
  // The Japanese part reads as it should next to the path.
  EXPECT_EQ(errors_[0], QString::fromUtf8("E:\\Gone を開けません."));
  // A failed change leaves the old destination in force.
  EXPECT_EQ(Para().Model().destination(), "C:\\");
}

TEST_F(ParaDialog, TheSourceListIsCentredOnTheMainWindow) {
  Start("C:\\None.Ini");
  // The two windows are put at different places, so a list centred on the dialog instead would be
  // noticed.
  Main().move(40, 30);
  Para().move(300, 200);
  QApplication::processEvents();
  TFormSource& source = program_->FormSource();
  QPoint centre;
  // Set before the click, because the list is modal and the click returns only after it has
  // closed. Its place is noted while it is still open.
  QTimer::singleShot(0, &source, [&] {
    centre = source.frameGeometry().center();
    source.BitBtn1->click();
  });
  QTest::mouseClick(Para().ConfBtn, Qt::LeftButton);
  // Allows two pixels over both axes together, as halving odd sizes can shift a centre by one.
  EXPECT_LE((centre - Main().frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(ParaDialog, SourceListShowsTheSplitOfTheLiveText) {
  Start("C:\\None.Ini");
  // Blanks around a comma are dropped, and so is the empty part after the last one. An empty text
  // still gives one empty row. A text without a comma stays whole, with its outer blanks and the
  // bar.
  const struct {
    const char* text;
    QStringList rows;
  } cases[] = {
      {"C:\\My Documents, D:\\Photos ,", {"C:\\My Documents", "D:\\Photos"}},
      {"", {""}},
      {" C:\\Data|Files ", {" C:\\Data|Files "}},
      {"C:\\A very long folder name that is wider than the list box it is shown in and "
       "longer still,D:\\x",
       {"C:\\A very long folder name that is wider than the list box it is shown in and "
        "longer still",
        "D:\\x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Para().SourceDir->setText(c.text);
    QStringList shown;
    bool ok_has_focus = false;
    TFormSource& source = program_->FormSource();
    int row_height = 0;
    bool whole_rows = false;
    QTimer::singleShot(0, &source, [&] {
      row_height = source.ListBox1->sizeHintForRow(0);
      const QListWidgetItem* first = source.ListBox1->item(0);
      // A long name must not be shortened with dots, and its row must be at least as wide as the
      // text so that it can be read to the end.
      whole_rows = source.ListBox1->textElideMode() == Qt::ElideNone &&
                   source.ListBox1->visualItemRect(first).width() >=
                       source.ListBox1->fontMetrics().horizontalAdvance(first->text());
      for (int i = 0; i < source.ListBox1->count(); ++i) shown << source.ListBox1->item(i)->text();
      // Noted before any key is sent, so it shows where the focus lies when the list opens.
      ok_has_focus = source.focusWidget() == source.BitBtn1;
      // Escape does nothing; Enter presses the default OK button.
      QTest::keyClick(&source, Qt::Key_Escape);
      if (!source.isVisible()) return;
      QTest::keyClick(source.ListBox1, Qt::Key_Return);
    });
    QTest::mouseClick(Para().ConfBtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(shown, c.rows);
    EXPECT_EQ(row_height, std::max(12, QFontMetrics(source.ListBox1->font()).height()));
    EXPECT_TRUE(whole_rows);
    EXPECT_TRUE(ok_has_focus);
    EXPECT_FALSE(source.isVisible());
  }
}

TEST_F(ParaDialog, EscapeDoesNotCloseItAndEnterPressesOnlyAFocusedButton) {
  Start("C:\\None.Ini");
  TFormPara& p = Para();
  p.show();
  QApplication::processEvents();
  QTest::keyClick(&p, Qt::Key_Escape);
  EXPECT_TRUE(p.isVisible());
  // Enter in a text field must not press one of the buttons, so the dialog stays open.
  p.SourceDir->setFocus();
  QTest::keyClick(p.SourceDir, Qt::Key_Return);
  EXPECT_TRUE(p.isVisible());
  // Enter on a check box does not toggle it; on a focused button it presses it.
  const bool checked = p.CheckBoxes[0]->isChecked();
  p.CheckBoxes[0]->setFocus();
  QTest::keyClick(p.CheckBoxes[0], Qt::Key_Return);
  EXPECT_EQ(p.CheckBoxes[0]->isChecked(), checked);
  // The opposite case: with the focus on the close button, Enter does press it.
  p.CloseBtn->setFocus();
  QTest::keyClick(p.CloseBtn, Qt::Key_Return);
  EXPECT_FALSE(p.isVisible());
}

// Follows Qt's focus chain from the first check box once round and compares the names in order. A
// new control that takes Tab needs its name at the right place in this list.
TEST_F(ParaDialog, TabOrderFollowsTheGroups) {
  Start("C:\\None.Ini");
  const QStringList expected = {
      "CheckBox1",   "ImageEdit",      "CheckBox2",   "AnimationEdit", "CheckBox3",
      "MusicEdit",   "CheckBox4",      "ExcelEdit",   "CheckBox5",     "WordEdit",
      "CheckBox6",   "PowerPointEdit", "CheckBox7",   "AccessEdit",    "CheckBox8",
      "AcrobatEdit", "CheckBox99",     "OtherEdit",   "FolderName1",   "FolderName2",
      "FolderName3", "FolderName4",    "FolderName5", "FolderName6",   "FolderName7",
      "FolderName8", "FolderName9",    "SourceDir",   "DirBtn",        "ConfBtn",
      "SameFile0",   "SameFile1",      "SameFile2",   "SameFile3",     "TipDirectoryBox",
      "TipDriveBox", "SaveBtn",        "CloseBtn"};
  QStringList order;
  QWidget* w = Para().CheckBoxes[0];
  // The chain is a ring, so the walk ends on returning to the first check box. The size limit
  // stops it one name beyond the 38 expected, enough to show a surplus.
  do {
    // Inner parts of Qt widgets are in the chain as well; those without a name, and widgets Tab
    // does not reach, are passed over.
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != Para().CheckBoxes[0] && order.size() <= expected.size());
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace pikorem::testing
