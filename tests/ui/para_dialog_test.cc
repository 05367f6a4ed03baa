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

#include "ui/UnitSource.h"
#include "ui/drive_widgets.h"
#include "ui/string_list.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

class ParaDialog : public WindowTest {
 protected:
  void TearDown() override {
    TFormPara::FolderPicker = saved_picker_;
    WindowTest::TearDown();
  }
  QStringList FoundAfterRun() {
    Main().R2->trigger();
    QStringList rows;
    for (std::size_t i = 0; i < Main().Monitor().FoundCount(); ++i) {
      rows << QString::fromStdString(Main().Monitor().FoundAt(i));
    }
    return rows;
  }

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
  QTest::mouseClick(p.CheckBoxes[2], Qt::LeftButton);
  EXPECT_EQ(Sorted(FoundAfterRun()), std::vector<std::string>{"C:\\Data\\b.wav"});

  // An edited picture list does not, until it is saved.
  p.CheckBoxes[0]->setChecked(true);
  p.CheckBoxes[2]->setChecked(false);
  p.ExtEdits[0]->setText(".png");
  EXPECT_EQ(Sorted(FoundAfterRun()), std::vector<std::string>{"C:\\Data\\a.jpg"});
  EXPECT_EQ(p.Model().GetFolderName(".PNG"), "PNG");

  // The "Others" list does, saved or not.
  p.CheckBoxes[8]->setChecked(true);
  p.ExtEdits[8]->setText(".png");
  EXPECT_EQ(Sorted(FoundAfterRun()),
            (std::vector<std::string>{"C:\\Data\\a.jpg", "C:\\Data\\c.png"}));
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
  EXPECT_EQ(p.Model().policy, -1);
  p.CheckBoxes[3]->setChecked(true);
  p.ExtEdits[3]->setText(".xls,.xlsx");
  p.FolderNames[8]->setText("Misc");
  p.SourceDir->setText("C:\\A,D:\\B");
  QTest::mouseClick(p.SameFileItems[3], Qt::LeftButton);
  ASSERT_TRUE(p.Model().SetDestination("E:\\Backup\\"));
  QTest::mouseClick(p.SaveBtn, Qt::LeftButton);

  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_EQ(ReadSetting("Source", "Excel"), "On");
  EXPECT_EQ(ReadSetting("Source", "Image"), "Off");
  EXPECT_EQ(ReadSetting("Source", "Dir"), "C:\\A,D:\\B");
  EXPECT_EQ(ReadSetting("Dest", "Dir"), "E:\\Backup");
  EXPECT_EQ(ReadSetting("Dest", "Same"), "4");
  EXPECT_EQ(ReadSetting("Folder", "Others"), "Misc");
  EXPECT_EQ(ReadSetting("Ext", "Excel"), ".xls,.xlsx");
  EXPECT_EQ(p.Model().ext_list[4], ".xls,.xlsx");
}

TEST_F(ParaDialog, NoPolicySavesAnEmptySame) {
  StartWith("[Dest]\nSame=\n");
  for (QRadioButton* item : Para().SameFileItems) EXPECT_FALSE(item->isChecked());
  Para().SaveBtnClick();
  EXPECT_EQ(ReadSetting("Dest", "Same"), "");
}

TEST_F(ParaDialog, AFailedSaveGoesToTheErrorDisplay) {
  // A folder where the settings file should be cannot be written.
  box_.MakeDir("C:\\Locked.Ini");
  Start("C:\\Locked.Ini");
  Para().CheckBoxes[1]->setChecked(true);
  QTest::mouseClick(Para().SaveBtn, Qt::LeftButton);
  ASSERT_EQ(errors_.size(), 1);
  // The settings file is named as the host names it.
  EXPECT_EQ(errors_[0], QString::fromStdString(box_.Host("C:\\Locked.Ini") + " に書き込めません."));
  // The dialog and its live values stay as they were.
  EXPECT_TRUE(Para().Model().enabled[1]);
}

TEST_F(ParaDialog, PickedFoldersAreAppendedWithACommaInTheDriveForm) {
  box_.MakeDir("D:\\Photos");
  Start("C:\\None.Ini");
  const std::string photos = box_.Host("D:\\Photos");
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
    TFormPara::FolderPicker = [&](QWidget*, const QString& t) {
      title = t;
      return QString::fromStdString(c.picked);
    };
    Para().SourceDir->setText(c.before);
    QTest::mouseClick(Para().DirBtn, Qt::LeftButton);
    EXPECT_EQ(title, QString::fromUtf8("フォルダを選択して下さい。"));
    EXPECT_EQ(Para().SourceDir->text(), c.after);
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
  emit p.TipDriveBox->activated(d);
  EXPECT_EQ(p.Model().destination(), "D:\\");
  EXPECT_EQ(list->Directory(), "D:\\");
  EXPECT_EQ(p.TipDriveBox->Drive(), "D:");
  EXPECT_TRUE(errors_.isEmpty());

  QTest::mouseClick(p.SaveBtn, Qt::LeftButton);
  EXPECT_EQ(ReadSetting("Dest", "Dir"), "D:\\");
}

TEST_F(ParaDialog, SourceListShowsTheSplitOfTheLiveText) {
  Start("C:\\None.Ini");
  const struct {
    const char* text;
    QStringList rows;
  } cases[] = {
      {"C:\\My Documents, D:\\Photos ,", {"C:\\My Documents", "D:\\Photos"}},
      {"", {""}},
      {" C:\\Data|Files ", {" C:\\Data|Files "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Para().SourceDir->setText(c.text);
    QStringList shown;
    bool ok_has_focus = false;
    TFormSource& source = program_->FormSource();
    QTimer::singleShot(0, &source, [&] {
      for (int i = 0; i < source.ListBox1->count(); ++i) shown << source.ListBox1->item(i)->text();
      ok_has_focus = source.focusWidget() == source.BitBtn1;
      // Escape does nothing; Enter presses the default OK button.
      QTest::keyClick(&source, Qt::Key_Escape);
      if (!source.isVisible()) return;
      QTest::keyClick(source.ListBox1, Qt::Key_Return);
    });
    QTest::mouseClick(Para().ConfBtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(shown, c.rows);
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
  p.SourceDir->setFocus();
  QTest::keyClick(p.SourceDir, Qt::Key_Return);
  EXPECT_TRUE(p.isVisible());
  // Enter on a check box does not toggle it; on a focused button it presses it.
  const bool checked = p.CheckBoxes[0]->isChecked();
  p.CheckBoxes[0]->setFocus();
  QTest::keyClick(p.CheckBoxes[0], Qt::Key_Return);
  EXPECT_EQ(p.CheckBoxes[0]->isChecked(), checked);
  p.CloseBtn->setFocus();
  QTest::keyClick(p.CloseBtn, Qt::Key_Return);
  EXPECT_FALSE(p.isVisible());
}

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
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != Para().CheckBoxes[0] && order.size() <= expected.size());
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace pikorem::testing
