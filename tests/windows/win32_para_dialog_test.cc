// The parameters dialog driven through its controls' identifiers and messages:
// layout and texts, live values, 登録 and its error, the destination's two
// controls, the folder picker's append rule, the keys, the placement.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/backup_engine.h"
#include "support/system_text.h"
#include "win32_dialog_fixture.h"

namespace pikorem::testing {
namespace {

// The coordinates in the table below are all positive, so this value cannot be taken for a real
// edge.
constexpr int kNone = -1;

// One expected control. The rectangle holds edges, not a size: {10, 20, 249, 37} is 239 wide and
// 17 high.
struct ControlPlace {
  int id;
  const char* name;
  int parent;           // the identifier of the group it lies in; 0: the dialog
  RECT rect;            // left, top, right, bottom in the parent; kNone: not checked
  const char* caption;  // nullptr: not checked
};

using P = TFormPara;
// An identifier is a family's base plus a slot from 0 to 8, and the same slot means the same
// category in each family: slot 8 is "Others", with CheckBox99, OtherEdit, FolderName9 and
// Label11. The steps between rows are uneven (the folder edits start at 21, 45, 67, 91), so the
// positions are written out and not computed. Edits carry no caption because their text comes from
// the settings.
const ControlPlace kControls[] = {
    {P::kGroupBox1, "GroupBox1", 0, {12, 16, 271, 449}, "バックアップするファイルの指定"},
    {P::kCheckBox + 0,
     "CheckBox1",
     P::kGroupBox1,
     {10, 20, 249, 37},
     "写真・画像(JPG, JPEG, GIF, BMP, TIF)"},
    {P::kExtEdit + 0, "ImageEdit", P::kGroupBox1, {14, 38, 239, 58}, nullptr},
    {P::kCheckBox + 1,
     "CheckBox2",
     P::kGroupBox1,
     {10, 60, 249, 77},
     "動画(RM, AVI, WMV, MPG, MPEG)"},
    {P::kExtEdit + 1, "AnimationEdit", P::kGroupBox1, {14, 78, 239, 98}, nullptr},
    {P::kCheckBox + 2, "CheckBox3", P::kGroupBox1, {10, 100, 249, 117}, "音楽(WAV, MP3, WMA)"},
    {P::kExtEdit + 2, "MusicEdit", P::kGroupBox1, {14, 118, 239, 138}, nullptr},
    {P::kCheckBox + 3, "CheckBox4", P::kGroupBox1, {10, 140, 249, 157}, "Microsoft EXCEL"},
    {P::kExtEdit + 3, "ExcelEdit", P::kGroupBox1, {14, 158, 239, 178}, nullptr},
    {P::kCheckBox + 4, "CheckBox5", P::kGroupBox1, {10, 180, 249, 197}, "Microsoft WORD"},
    {P::kExtEdit + 4, "WordEdit", P::kGroupBox1, {14, 198, 239, 218}, nullptr},
    {P::kCheckBox + 5, "CheckBox6", P::kGroupBox1, {10, 220, 249, 237}, "Microsoft PowerPoint"},
    {P::kExtEdit + 5, "PowerPointEdit", P::kGroupBox1, {14, 238, 239, 258}, nullptr},
    {P::kCheckBox + 6, "CheckBox7", P::kGroupBox1, {10, 260, 249, 277}, "Microsoft ACCESS"},
    {P::kExtEdit + 6, "AccessEdit", P::kGroupBox1, {14, 278, 239, 298}, nullptr},
    {P::kCheckBox + 7, "CheckBox8", P::kGroupBox1, {10, 302, 249, 319}, "Adobe Acrobat"},
    {P::kExtEdit + 7, "AcrobatEdit", P::kGroupBox1, {14, 322, 239, 342}, nullptr},
    {P::kCheckBox + 8, "CheckBox99", P::kGroupBox1, {10, 346, 107, 363}, "その他ファイル"},
    {P::kLabel1, "Label1", P::kGroupBox1, {14, 366, kNone, kNone}, "他ファイルの拡張子の設定"},
    {P::kLabel2,
     "Label2",
     P::kGroupBox1,
     {6, 382, kNone, kNone},
     "（拡張子はカンマで区切って複数指定できます。）"},
    {P::kExtEdit + 8, "OtherEdit", P::kGroupBox1, {14, 398, 239, 418}, nullptr},
    {P::kGroupBox3, "GroupBox3", 0, {276, 14, 509, 259}, "バックアップ先のフォルダ名"},
    {P::kFolderName + 0, "FolderName1", P::kGroupBox3, {66, 21, 219, 41}, nullptr},
    {P::kFolderName + 1, "FolderName2", P::kGroupBox3, {66, 45, 219, 65}, nullptr},
    {P::kFolderName + 2, "FolderName3", P::kGroupBox3, {66, 67, 219, 87}, nullptr},
    {P::kFolderName + 3, "FolderName4", P::kGroupBox3, {66, 91, 219, 111}, nullptr},
    {P::kFolderName + 4, "FolderName5", P::kGroupBox3, {66, 115, 219, 135}, nullptr},
    {P::kFolderName + 5, "FolderName6", P::kGroupBox3, {66, 139, 219, 159}, nullptr},
    {P::kFolderName + 6, "FolderName7", P::kGroupBox3, {66, 163, 219, 183}, nullptr},
    {P::kFolderName + 7, "FolderName8", P::kGroupBox3, {66, 187, 219, 207}, nullptr},
    {P::kFolderName + 8, "FolderName9", P::kGroupBox3, {66, 211, 219, 231}, nullptr},
    {P::kFolderLabel + 0, "Label3", P::kGroupBox3, {kNone, 21, 64, kNone}, "Image"},
    {P::kFolderLabel + 1, "Label4", P::kGroupBox3, {kNone, 45, 64, kNone}, "Animation"},
    {P::kFolderLabel + 2, "Label5", P::kGroupBox3, {kNone, 67, 64, kNone}, "Music"},
    {P::kFolderLabel + 3, "Label6", P::kGroupBox3, {kNone, 91, 64, kNone}, "Excel"},
    {P::kFolderLabel + 4, "Label7", P::kGroupBox3, {kNone, 115, 64, kNone}, "Word"},
    {P::kFolderLabel + 5, "Label8", P::kGroupBox3, {kNone, 139, 64, kNone}, "PowerPoint"},
    {P::kFolderLabel + 6, "Label9", P::kGroupBox3, {kNone, 163, 64, kNone}, "Access"},
    {P::kFolderLabel + 7, "Label10", P::kGroupBox3, {kNone, 187, 64, kNone}, "Acrobat"},
    {P::kFolderLabel + 8, "Label11", P::kGroupBox3, {kNone, 211, 64, kNone}, "Others"},
    {P::kGroupBox4, "GroupBox4", 0, {516, 16, 775, 99}, "検索フォルダの指定"},
    {P::kSourceDir, "SourceDir", P::kGroupBox4, {8, 20, 253, 40}, nullptr},
    {P::kDirBtn, "DirBtn", P::kGroupBox4, {8, 46, 83, 71}, "参照"},
    {P::kConfBtn, "ConfBtn", P::kGroupBox4, {90, 46, 165, 71}, "確認"},
    {P::kGroupBox2, "GroupBox2", 0, {516, 106, 775, 395}, "バックアップファイル保存先の指定"},
    {P::kTipDriveBox, "TipDriveBox", P::kGroupBox2, {10, 18, 251, kNone}, nullptr},
    {P::kTipDirectoryBox, "TipDirectoryBox", P::kGroupBox2, {10, 40, 251, 181}, nullptr},
    {P::kSameFile,
     "SameFile",
     P::kGroupBox2,
     {8, 192, 249, 281},
     "同一ファイル名が存在した場合の処理"},
    {P::kSameFileItem + 0, "SameFile0", P::kSameFile, {kNone, kNone, kNone, kNone}, "コピーしない"},
    {P::kSameFileItem + 1,
     "SameFile1",
     P::kSameFile,
     {kNone, kNone, kNone, kNone},
     "日付・時刻が新しい場合は上書きする"},
    {P::kSameFileItem + 2, "SameFile2", P::kSameFile, {kNone, kNone, kNone, kNone}, "上書きする"},
    {P::kSameFileItem + 3,
     "SameFile3",
     P::kSameFile,
     {kNone, kNone, kNone, kNone},
     "別名で保存する（後ろに数字を付加する）"},
    {P::kSaveBtn, "SaveBtn", 0, {516, 418, 591, 445}, "登録(&E)"},
    {P::kCloseBtn, "CloseBtn", 0, {604, 418, 679, 445}, "閉じる(&C)"},
};

// Reads the list through PathAt, so the tests compare whole paths and not the text drawn in the
// rows.
std::vector<std::string> FolderRows(const win32::DirectoryListBox& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.Count(); ++i) rows.push_back(list.PathAt(i));
  return rows;
}

// A click, or a double click, on row `row` of list box `list`, as the mouse
// makes it.
void ClickRow(HWND list, int row, bool twice) {
  // The list is asked for the row's rectangle, so the click lands at mid-height of the row
  // whatever the item height is.
  RECT item{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM(item.left + 20, (item.top + item.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  if (!twice) return;
  // Windows reports a double click as down, up, double-click, up, so the single click above is its
  // first half and is always sent.
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
}

using ParaDialog = DialogTest;

// Walks the table and looks each control up by its identifier, then compares its parent, its edges
// and its caption.
TEST_F(ParaDialog, EveryControlIsInPlaceWithItsText) {
  Start("C:\\None.Ini");
  HWND dialog = Para().hwnd();
  for (const ControlPlace& c : kControls) {
    SCOPED_TRACE(c.name);
    // A missing control ends the test here, since the checks below would otherwise work on a null
    // handle.
    HWND control = Find(dialog, c.id);
    ASSERT_NE(control, nullptr);
    // The parent is checked too, because the edges only mean something relative to it. The radio
    // items lie in SameFile, which itself lies in GroupBox2.
    EXPECT_EQ(GetParent(control), c.parent ? Find(dialog, c.parent) : dialog);
    const RECT r = PlaceIn(control);
    const LONG expected[] = {c.rect.left, c.rect.top, c.rect.right, c.rect.bottom};
    const LONG found[] = {r.left, r.top, r.right, r.bottom};
    for (int i = 0; i < 4; ++i) {
      if (expected[i] != kNone) {
        EXPECT_EQ(found[i], expected[i]) << "edge " << i;
      }
    }
    if (c.caption) {
      EXPECT_EQ(TextOf(control), T(c.caption));
    }
  }
  // The members are the controls of these identifiers.
  TFormPara& p = Para();
  // Slot 8 is the last of each family, so a shifted mapping between members and identifiers would
  // show here.
  EXPECT_EQ(p.CheckBox99.hwnd(), Find(dialog, P::kCheckBox + 8));
  EXPECT_EQ(p.OtherEdit.hwnd(), Find(dialog, P::kExtEdit + 8));
  EXPECT_EQ(p.FolderName9.hwnd(), Find(dialog, P::kFolderName + 8));
  EXPECT_EQ(p.Label11.hwnd(), Find(dialog, P::kFolderLabel + 8));
  EXPECT_EQ(p.TipDirectoryBox.hwnd(), Find(dialog, P::kTipDirectoryBox));
  EXPECT_EQ(SendMessageW(p.TipDirectoryBox.hwnd(), LB_GETITEMHEIGHT, 0, 0), 16);
  // The radio items share the group's room, one below the other.
  EXPECT_LE(PlaceIn(p.SameFileItems[3].hwnd()).bottom, 89);
  // The bound of 89 above is the height of the SameFile group, 281 - 192 in the table. With the
  // tops strictly rising and the last bottom inside that bound, the items need no exact positions.
  for (int i = 1; i < 4; ++i) {
    EXPECT_GT(PlaceIn(p.SameFileItems[i].hwnd()).top, PlaceIn(p.SameFileItems[i - 1].hwnd()).top);
  }
  // Pictures on the four picture buttons.
  for (int id : {P::kDirBtn, P::kConfBtn, P::kSaveBtn, P::kCloseBtn}) {
    // BM_GETIMAGE with IMAGE_ICON returns the icon's handle, or zero when the button has no icon.
    EXPECT_NE(SendMessageW(Find(dialog, id), BM_GETIMAGE, IMAGE_ICON, 0), 0) << id;
  }
}

TEST_F(ParaDialog, BeforeLoadingItShowsTheLayoutsTexts) {
  Start("C:\\None.Ini");
  // A second dialog, never loaded.
  TFormPara fresh(box_.fs(), Form());
  // Slot 0 reads "FolderName1" and slot 8 "FolderName9": before loading, the folder edits show
  // their own names, while the extension edits are empty.
  for (int slot = 0; slot < kCategoryCount; ++slot) {
    EXPECT_EQ(fresh.FolderNameOf(slot).GetText(), "FolderName" + std::to_string(slot + 1));
    EXPECT_EQ(fresh.ExtEditOf(slot).GetText(), "");
    EXPECT_FALSE(fresh.CheckBoxOf(slot).Checked());
  }
  EXPECT_EQ(fresh.SourceDir.GetText(), "");
  for (const win32::RadioButton& item : fresh.SameFileItems) EXPECT_FALSE(item.Checked());
  // With no destination loaded the current directory takes its place, and the model and the
  // directory list must agree on it.
  EXPECT_EQ(fresh.Model().destination(), box_.fs().CurrentDir());
  EXPECT_EQ(fresh.TipDirectoryBox.Directory(), box_.fs().CurrentDir());
}

TEST_F(ParaDialog, TheWindowItsFrameAndFont) {
  Start("C:\\None.Ini");
  HWND w = Para().hwnd();
  EXPECT_EQ(TextOf(w), T("パラメータの設定"));
  // GetWindowRect includes the title bar and borders, so 804 by 489 is the outer size, not the
  // client area the controls are laid out in.
  RECT frame{};
  GetWindowRect(w, &frame);
  EXPECT_EQ(frame.right - frame.left, 804);
  EXPECT_EQ(frame.bottom - frame.top, 489);
  // Sizeable, the close box its only title-bar button, owned by the main window.
  const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ(GetWindow(w, GW_OWNER), Form());
  // Every control in the dialogs' font: 12 pixels, Shift-JIS.
  for (int id :
       std::initializer_list<int>{P::kCheckBox, P::kSourceDir, P::kSaveBtn, P::kGroupBox2,
                                  P::kTipDirectoryBox, P::kSameFileItem + 3, P::kFolderLabel}) {
    // The handle itself is compared, so a control with a font of its own fails even if that font
    // looks the same.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(Find(w, id), WM_GETFONT, 0, 0));
    EXPECT_EQ(font, win32::DialogFont()) << id;
    LOGFONTA spec{};
    GetObjectA(font, sizeof spec, &spec);
    // A negative lfHeight asks for the height of the characters; a positive one would mean the
    // cell, with its internal leading.
    EXPECT_EQ(spec.lfHeight, -12);
    EXPECT_EQ(spec.lfCharSet, SHIFTJIS_CHARSET);
  }
  // No button is a default button.
  for (int id : {P::kSaveBtn, P::kCloseBtn, P::kDirBtn, P::kConfBtn}) {
    // The button's type is a number in the low style bits, not a flag, so the other bits are
    // masked off before comparing.
    EXPECT_EQ(GetWindowLongPtrW(Find(w, id), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON) << id;
  }
}

TEST_F(ParaDialog, TabOrderFollowsTheGroups) {
  Start("C:\\None.Ini");
  TFormPara& p = Para();
  std::vector<HWND> expected;
  // Each check box is followed by its own extension edit, and the folder names come only after all
  // nine pairs.
  for (int slot = 0; slot < kCategoryCount; ++slot) {
    expected.push_back(p.CheckBoxOf(slot).hwnd());
    expected.push_back(p.ExtEditOf(slot).hwnd());
  }
  for (int slot = 0; slot < kCategoryCount; ++slot) expected.push_back(p.FolderNameOf(slot).hwnd());
  // The directory list comes before the drive selector, although the selector stands above it on
  // the screen.
  expected.insert(expected.end(), {p.SourceDir.hwnd(), p.DirBtn.hwnd(), p.ConfBtn.hwnd(),
                                   p.SameFileItems[0].hwnd(), p.TipDirectoryBox.hwnd(),
                                   p.TipDriveBox.hwnd(), p.SaveBtn.hwnd(), p.CloseBtn.hwnd()});
  // GetNextDlgTabItem goes round in a circle, so the walk ends when it meets its first control
  // again. The size limit ends it if that never happens: with 35 expected stops it collects at
  // most 36, and the extra one makes the comparison fail.
  auto walk = [&] {
    std::vector<HWND> order;
    HWND w = GetNextDlgTabItem(p.hwnd(), nullptr, FALSE);
    while (w && order.size() <= expected.size() && (order.empty() || w != order.front())) {
      order.push_back(w);
      w = GetNextDlgTabItem(p.hwnd(), w, FALSE);
    }
    return order;
  };
  EXPECT_EQ(walk(), expected);
  // The radio group's one stop moves to the checked item.
  Press(p.SameFileItems[2].hwnd());
  // Index 30 is the radio group's stop: 18 for the check boxes and extension edits, 9 folder
  // names, then SourceDir, DirBtn and ConfBtn.
  expected[30] = p.SameFileItems[2].hwnd();
  EXPECT_EQ(walk(), expected);
}

TEST_F(ParaDialog, ControlsShowTheLoadedValuesAndEditThemLive) {
  // Only some keys are given, so the test also sees defaults: the picture extensions have no [Ext]
  // entry here. Same counts from one, so 3 checks SameFileItems[2].
  StartWith(
      "[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\\r\nSame=3\r\n"
      "[Folder]\r\nMusic=Songs\r\n");
  TFormPara& p = Para();
  EXPECT_TRUE(p.CheckBox1.Checked());
  EXPECT_FALSE(p.CheckBox3.Checked());
  EXPECT_EQ(p.SourceDir.GetText(), "C:\\Data");
  EXPECT_EQ(p.ImageEdit.GetText(), ".jpg,.jpeg,.gif,.bmp,.tif");
  EXPECT_EQ(p.FolderName3.GetText(), "Songs");
  EXPECT_TRUE(p.SameFileItems[2].Checked());
  ParamModel& m = p.Model();
  // The dialog edits the program's own parameters, not a copy, which is why a change counts
  // without being saved.
  EXPECT_EQ(&m, &program_->Params());

  // A check box changed without saving takes effect for the next run.
  Press(p.CheckBox1.hwnd());
  Press(p.CheckBox3.hwnd());
  // Pictures are now off and music is on. The list keeps its leading comma although the first
  // category contributes nothing.
  EXPECT_EQ(m.GetExtList(), ",.wav,.mp3,.wma");
  // An edited picture list does not, until it is saved; the "Others" list does.
  Press(p.CheckBox1.hwnd());
  SetText(p.ImageEdit.hwnd(), ".png");
  // No list in effect holds .png yet, so the folder is named after the extension without its dot.
  EXPECT_EQ(m.GetFolderName(".PNG"), "PNG");
  Press(p.CheckBox99.hwnd());
  SetText(p.OtherEdit.hwnd(), ".png");
  // Pictures still contribute their saved list, so the single .png at the end comes from "Others".
  EXPECT_EQ(m.GetExtList(), ".jpg,.jpeg,.gif,.bmp,.tif,.wav,.mp3,.wma,.png");
  // The live "Others" list now claims the extension, in spite of the different case, and gives
  // that category's default folder name. The next edit replaces that name at once.
  EXPECT_EQ(m.GetFolderName(".PNG"), "OthersDir");
  SetText(p.FolderName9.hwnd(), "Misc");
  EXPECT_EQ(m.GetFolderName(".PNG"), "Misc");
  SetText(p.SourceDir.hwnd(), "C:\\A,D:\\B");
  EXPECT_EQ(m.source_dir, "C:\\A,D:\\B");
  Press(p.SameFileItems[0].hwnd());
  // The policy counts from zero in the model, one less than the value in the settings file.
  EXPECT_EQ(m.policy, 0);
  EXPECT_FALSE(p.SameFileItems[2].Checked());

  // Nothing of this reached the settings file.
  EXPECT_EQ(ReadSetting("Source", "Image"), "On");
  // CheckBox99 was ticked above, yet the file still has no such key. "<missing>" is distinct from
  // a key with an empty value, which reads as "".
  EXPECT_EQ(ReadSetting("Source", "Others"), "<missing>");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ParaDialog, SaveWritesTheLiveValuesAndTheDialogStaysOpen) {
  box_.MakeDir("E:\\Backup");
  // Two values need care: Same=5 lies outside 1 to 4, so no item is checked and the policy is -1,
  // and the directory ends in a backslash that saving drops.
  StartWith("[Dest]\r\nSame=5\r\nDir=E:\\Backup\\\r\n");
  TFormPara& p = Para();
  for (const win32::RadioButton& item : p.SameFileItems) EXPECT_FALSE(item.Checked());
  EXPECT_EQ(p.Model().policy, -1);
  Press(p.CheckBox4.hwnd());
  SetText(p.ExcelEdit.hwnd(), ".xls,.xlsx");
  SetText(p.FolderName9.hwnd(), "Misc");
  SetText(p.SourceDir.hwnd(), "C:\\A,D:\\B");
  bool shown_after_save = false;
  // The steps are queued before the menu command, because the command does not return until the
  // dialog closes. They then run inside the dialog's own message loop.
  InLoop([&] {
    Press(p.SaveBtn.hwnd());
    // Taken before Close, since afterwards the window is hidden in any case.
    shown_after_save = IsWindowVisible(p.hwnd()) && p.Showing();
    p.Close(TFormPara::kResultNone);
  });
  // Opened as the user opens it: パラメータの設定 in the main window's menu.
  Menu(TFormMain::kN1);
  EXPECT_TRUE(shown_after_save);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(ReadSetting("Source", "Excel"), "On");
  // Saving writes the categories that are off as well, not just the ticked ones.
  EXPECT_EQ(ReadSetting("Source", "Image"), "Off");
  EXPECT_EQ(ReadSetting("Source", "Dir"), "C:\\A,D:\\B");
  EXPECT_EQ(ReadSetting("Dest", "Dir"), "E:\\Backup");
  // With no item checked the key is written with an empty value, not as 0 or -1.
  EXPECT_EQ(ReadSetting("Dest", "Same"), "");
  EXPECT_EQ(ReadSetting("Folder", "Others"), "Misc");
  EXPECT_EQ(ReadSetting("Ext", "Excel"), ".xls,.xlsx");
  // Excel is slot 3 but has index 4 in ext_list, unlike enabled, where CheckBox2 is index 1.
  EXPECT_EQ(p.Model().ext_list[4], ".xls,.xlsx");

  Press(p.SameFileItems[3].hwnd());
  Press(p.SaveBtn.hwnd());
  // Item 3 is stored as 4, the counterpart of reading Same=3 as item 2.
  EXPECT_EQ(ReadSetting("Dest", "Same"), "4");
}

TEST_F(ParaDialog, AFailedSaveGoesToTheErrorDisplayAndTheValuesStay) {
  // A folder where the settings file should be cannot be written.
  box_.MakeDir("C:\\Locked.Ini");
  Start("C:\\Locked.Ini");
  Press(Para().CheckBox2.hwnd());
  Press(Para().SaveBtn.hwnd());
  ASSERT_EQ(errors_.size(), 1u);
  // The message names the file that could not be written, ahead of the fixed text.
  EXPECT_EQ(errors_[0], win32::ErrorText("C:\\Locked.Ini" + T(" に書き込めません")));
  // A failed save does not roll back: the category stays on in the model as well as in its check
  // box.
  EXPECT_TRUE(Para().Model().enabled[1]);
  EXPECT_TRUE(Para().CheckBox2.Checked());
}

TEST_F(ParaDialog, DirectoryListAndDriveSelectorMoveTheDestination) {
  box_.MakeDir("E:\\Out\\Pictures");
  box_.MakeDir("E:\\Out\\Music");
  StartWith("[Dest]\r\nDir=E:\\Out\r\n");
  TFormPara& p = Para();
  const win32::DirectoryListBox& list = p.TipDirectoryBox;
  // The list shows the path from the root down to the open folder, then its subfolders. Music
  // comes before Pictures although it was created after it.
  EXPECT_EQ(FolderRows(list),
            (std::vector<std::string>{"E:\\", "E:\\Out", "E:\\Out\\Music", "E:\\Out\\Pictures"}));
  EXPECT_EQ(list.DirectoryRow(), 1);
  EXPECT_EQ(list.Selected(), 1);
  EXPECT_EQ(p.TipDriveBox.Drive(), "E:");

  // A single click moves the selection, not the destination.
  ClickRow(list.hwnd(), 2, false);
  EXPECT_EQ(list.Selected(), 2);
  EXPECT_EQ(p.Model().destination(), "E:\\Out");
  // A double click opens the folder: the destination and the working directory.
  ClickRow(list.hwnd(), 3, true);
  EXPECT_EQ(p.Model().destination(), "E:\\Out\\Pictures");
  // The working directory moves along with the destination, so this step changes state of the
  // whole process.
  EXPECT_EQ(box_.fs().CurrentDir(), "E:\\Out\\Pictures");
  EXPECT_EQ(list.Directory(), "E:\\Out\\Pictures");
  // The opened folder now has the root and E:\Out above it, which puts it in row 2.
  EXPECT_EQ(list.DirectoryRow(), 2);

  // Typing a drive's letter in the closed selector opens its root; the list follows.
  SendMessageW(p.TipDriveBox.hwnd(), WM_CHAR, 'd', 1);
  EXPECT_EQ(p.TipDriveBox.Drive(), "D:");
  EXPECT_EQ(p.Model().destination(), "D:\\");
  EXPECT_EQ(FolderRows(list), std::vector<std::string>{"D:\\"});
  // Loading a destination selects its drive.
  p.LoadParams();
  EXPECT_EQ(p.TipDriveBox.Drive(), "E:");
  EXPECT_EQ(list.Directory(), "E:\\Out");
  EXPECT_TRUE(errors_.empty());

  SendMessageW(p.TipDriveBox.hwnd(), WM_CHAR, 'c', 1);
  Press(p.SaveBtn.hwnd());
  // A root keeps its backslash when saved, unlike a longer path: "C:" alone would mean the current
  // directory on that drive.
  EXPECT_EQ(ReadSetting("Dest", "Dir"), "C:\\");
}

TEST_F(ParaDialog, TheSelectorListsTheSystemsDrives) {
  Start("C:\\None.Ini");
  // Zeroed first, so that a failed call leaves an empty list and the loop below ends at once.
  char drives[256] = {};
  GetLogicalDriveStringsA(sizeof drives, drives);
  std::vector<std::string> expected;
  // The call fills the buffer with strings such as C:\, each with its own terminator, and an empty
  // string ends them. Each step skips one string and its terminator, 3 + 1 characters.
  for (const char* d = drives; *d; d += std::char_traits<char>::length(d) + 1) {
    expected.push_back(std::string(d, 2));
  }
  std::vector<std::string> listed;
  for (const front::DriveItem& item : Para().TipDriveBox.Drives()) listed.push_back(item.drive);
  EXPECT_EQ(listed, expected);
  // The count must hold before row 0 is read. The rows show the drive in lower case, while
  // DriveItem keeps the system's spelling.
  ASSERT_EQ(Para().TipDriveBox.Count(), static_cast<int>(expected.size()));
  EXPECT_EQ(Para().TipDriveBox.Item(0), "c:");
  // The closed box is as high as documented, or as the font needs where that
  // is more (Wine's stand-in for the documented family).
  const RECT r = PlaceIn(Para().TipDriveBox.hwnd());
  EXPECT_GE(r.bottom - r.top, 18);
  EXPECT_LE(r.bottom - r.top, 22);
}

TEST_F(ParaDialog, ADestinationThatCannotBeOpenedIsNamedInTheErrorDisplay) {
  box_.MakeDir("E:\\Gone");
  StartWith("[Dest]\r\nDir=E:\\\r\n");
  const win32::DirectoryListBox& list = Para().TipDirectoryBox;
  // Makes sure that row 1 is the folder about to be removed, or the double click would test
  // something else.
  ASSERT_EQ(list.PathAt(1), "E:\\Gone");
  // Removed behind the list's back: its row stays until the list is read again, so the click aims
  // at a folder that no longer exists.
  RemoveDirectoryA("E:\\Gone");
  ClickRow(list.hwnd(), 1, true);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], win32::ErrorText("E:\\Gone" + T(" を開けません")));
  // The failed opening leaves both the destination and the list where they were.
  EXPECT_EQ(Para().Model().destination(), "E:\\");
  EXPECT_EQ(list.Directory(), "E:\\");
}

TEST_F(ParaDialog, PickedFoldersAreAppendedWithAComma) {
  Start("C:\\None.Ini");
  // A comma and the folder are added to the text as it stands: nothing is trimmed and no duplicate
  // is dropped, so "C:\A, " plus "E:\" gives "C:\A, ,E:\". An empty text takes the folder alone,
  // and cancelling leaves the text as it was.
  const struct {
    const char* before;
    const char* picked;  // empty: cancelled
    const char* after;
  } cases[] = {
      {"C:\\My Documents", "D:\\Photos", "C:\\My Documents,D:\\Photos"},
      {"", "D:\\Photos", "D:\\Photos"},
      {"D:\\Photos", "D:\\Photos", "D:\\Photos,D:\\Photos"},
      {"C:\\A, ", "E:\\", "C:\\A, ,E:\\"},
      {"C:\\My Documents", "", "C:\\My Documents"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    BROWSEINFOW asked{};
    std::string title;
    // Takes the place of the shell's dialog, which would wait for a user. It is set anew in each
    // round because it captures that round's variables.
    TFormPara::FolderPicker = [&](const BROWSEINFOW& request) {
      asked = request;
      // The title is copied during the call, since the request holds only a pointer to text that
      // need not outlive it.
      title = win32::Narrow(request.lpszTitle);
      return std::string(c.picked);
    };
    SetText(Para().SourceDir.hwnd(), c.before);
    Press(Para().DirBtn.hwnd());
    // The shell's picker, as it is asked: owned by the dialog, rooted at the
    // desktop, file-system folders with files shown, no callback.
    EXPECT_EQ(title, T("フォルダを選択して下さい。"));
    EXPECT_EQ(asked.hwndOwner, Para().hwnd());
    EXPECT_EQ(asked.pidlRoot, nullptr);
    // BIF_RETURNONLYFSDIRS (0x0001) together with BIF_BROWSEINCLUDEFILES (0x4000).
    EXPECT_EQ(asked.ulFlags, 0x4001u);
    EXPECT_EQ(asked.lpfn, nullptr);
    EXPECT_NE(asked.pszDisplayName, nullptr);
    EXPECT_EQ(Para().SourceDir.GetText(), c.after);
    // The appended text must reach the model as typed text does, so that a run started without
    // saving uses it.
    EXPECT_EQ(Para().Model().source_dir, c.after);
  }
  EXPECT_TRUE(errors_.empty());
}

// Runs the console runner over the sandbox's settings file, as a scheduled
// backup would; its exit status.
DWORD RunConsoleRunner() {
  // The runner is built beside this program, on the host's file system (Z:).
  std::string exe = "Z:" PIKOREM_CLI_EXE;
  std::replace(exe.begin(), exe.end(), '/', '\\');
  // The program's path is quoted because it may contain spaces, which would otherwise split it
  // into arguments.
  std::wstring command = L"\"" + win32::Wide(exe) + L"\" --ini C:\\Pikorem.Ini";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // literal.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start " << exe << " (error " << GetLastError() << ")";
    return 255;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // Preset to a failure, so that an exit code that cannot be read does not pass for success.
  DWORD status = 255;
  GetExitCodeProcess(process.hProcess, &status);
  // The process and its first thread come as two handles, and both belong to the caller.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

TEST_F(ParaDialog, AFolderOutsideTheCodePageIsPickedSavedReadBackAndBackedUp) {
  // Hangul has no characters in Shift-JIS, so any step that passes the path through that code page
  // would damage it.
  const std::string folder = "C:\\Users\\me\\사진";
  box_.WriteFile(folder + "\\a.jpg", "photo");
  box_.MakeDir("E:\\Out");
  // Same=3 is the overwriting policy. The second run below needs it, because the copy from the
  // first run is already there.
  StartWith("[Source]\r\nImage=On\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n");
  TFormPara::FolderPicker = [&](const BROWSEINFOW&) { return folder; };
  SetText(Para().SourceDir.hwnd(), "");
  Press(Para().DirBtn.hwnd());
  EXPECT_EQ(TextOf(Para().SourceDir.hwnd()), folder);
  EXPECT_EQ(Para().Model().source_dir, folder);
  Press(Para().SaveBtn.hwnd());
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(ReadSetting("Source", "Dir"), folder);

  // The console runner reads it back and backs the folder up.
  const std::string target = "E:\\Out\\ImageDir\\CDrive\\Users\\me\\사진\\a.jpg";
  EXPECT_EQ(RunConsoleRunner(), 0u);
  EXPECT_EQ(box_.ReadFile(target), "photo");

  // So does the window program, started again.
  program_.reset();
  Start(box_.SettingsFile());
  EXPECT_EQ(TextOf(Para().SourceDir.hwnd()), folder);
  // New contents tell the copy made by this run from the one the console runner left.
  box_.WriteFile(folder + "\\a.jpg", "again");
  Menu(TFormMain::kR2);
  EXPECT_EQ(Rows(TFormMain::kListBox1), std::vector<std::string>{folder + "\\a.jpg"});
  EXPECT_EQ(Rows(TFormMain::kListBox2), std::vector<std::string>{target + T(" :コピーOK")});
  EXPECT_EQ(box_.ReadFile(target), "again");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ParaDialog, IsCentredOnTheMainWindowFirstAndKeepsItsPlace) {
  Start("C:\\None.Ini");
  HWND w = Para().hwnd();
  POINT first{};
  RECT second{};
  InLoop([&] {
    first = Centre(w);
    // SWP_NOSIZE makes the call ignore the zero width and height, so only the position changes.
    SetWindowPos(w, nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Para().Close(TFormPara::kResultNone);
  });
  Para().ShowModal();
  const POINT main = Centre(Form());
  // Halving odd sizes in whole pixels can put the two centres one pixel apart.
  EXPECT_NEAR(first.x, main.x, 1);
  EXPECT_NEAR(first.y, main.y, 1);
  InLoop([&] {
    // Read while the dialog is open the second time, to show that opening did not centre it again.
    GetWindowRect(w, &second);
    Para().Close(TFormPara::kResultNone);
  });
  Para().ShowModal();
  EXPECT_EQ(second.left, 5);
  EXPECT_EQ(second.top, 7);
}

TEST_F(ParaDialog, EscapeDoesNotCloseItAndEnterPressesOnlyAFocusedButton) {
  box_.MakeDir("E:\\Out\\Sub");
  StartWith("[Dest]\r\nDir=E:\\Out\r\n");
  TFormPara& p = Para();
  // Each flag starts at the value that fails its check, so a step that never runs cannot pass
  // unnoticed.
  bool main_disabled = false, open_after_keys = false, box_toggled = true;
  std::string destination;
  InLoop([&] {
    main_disabled = !IsWindowEnabled(Form());
    SetFocus(p.SourceDir.hwnd());
    PostKey(p.SourceDir.hwnd(), VK_ESCAPE);
    PostKey(p.SourceDir.hwnd(), VK_RETURN);
    // Posted keys are handled only after this step returns to the loop, so what follows them is
    // queued as a further step. That is why the steps nest.
    InLoop([&] {
      SetFocus(p.CheckBox1.hwnd());
      PostKey(p.CheckBox1.hwnd(), VK_RETURN);
      InLoop([&] {
        open_after_keys = p.Showing();
        box_toggled = p.CheckBox1.Checked();
        // Enter in the directory list opens the selected folder.
        SetFocus(p.TipDirectoryBox.hwnd());
        // The rows are E:\, E:\Out and E:\Out\Sub, so row 2 is the subfolder.
        SendMessageW(p.TipDirectoryBox.hwnd(), LB_SETCURSEL, 2, 0);
        PostKey(p.TipDirectoryBox.hwnd(), VK_RETURN);
        InLoop([&] {
          destination = p.Model().destination();
          SetFocus(p.CloseBtn.hwnd());
          PostKey(p.CloseBtn.hwnd(), VK_RETURN);
        });
      });
    });
  });
  // Returns only because Enter on the focused CloseBtn ends the dialog.
  EXPECT_EQ(p.ShowModal(), TFormPara::kResultNone);
  EXPECT_TRUE(main_disabled);
  EXPECT_TRUE(open_after_keys);
  EXPECT_FALSE(box_toggled);
  EXPECT_EQ(destination, "E:\\Out\\Sub");
  EXPECT_FALSE(IsWindowVisible(p.hwnd()));
  EXPECT_TRUE(IsWindowEnabled(Form()));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ParaDialog, TheCloseBoxClosesItKeepingTheLiveValues) {
  Start("C:\\None.Ini");
  InLoop([&] {
    Press(Para().CheckBox5.hwnd());
    // Posted, not sent, so the dialog's own loop handles it as it would a click on the close box.
    PostMessageW(Para().hwnd(), WM_CLOSE, 0, 0);
  });
  Para().ShowModal();
  EXPECT_FALSE(IsWindowVisible(Para().hwnd()));
  // Closing hides the window without destroying it, so the same dialog can be opened again with
  // its values.
  EXPECT_TRUE(IsWindow(Para().hwnd()));
  EXPECT_TRUE(Para().Model().enabled[4]);
  EXPECT_EQ(ReadSetting("Source", "Word"), "<missing>");
}

TEST_F(ParaDialog, OpensInsideARunsMessagePumpAndTheRunGoesOnAfter) {
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\\r\n");
  bool running = false, shown = false, main_disabled = false;
  // Queues the steps for the moment the run pumps messages. The menu command among them opens the
  // dialog and holds the run until it closes, so the inner step has to be queued first.
  DuringRun([&] {
    running = Main().Engine().Running();
    InLoop([&] {
      shown = Para().Showing() && IsWindowVisible(Para().hwnd());
      main_disabled = !IsWindowEnabled(Form());
      Press(Para().CheckBox3.hwnd());
      Para().Close(TFormPara::kResultNone);
    });
    Menu(TFormMain::kN1);  // the menu stays usable during a run
  });
  Menu(TFormMain::kR2);
  Pump();
  EXPECT_TRUE(running);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(main_disabled);
  EXPECT_TRUE(IsWindowEnabled(Form()));
  // The copy exists although the dialog was opened in the middle of the run, so the run continued
  // to its end.
  EXPECT_TRUE(box_.Exists("E:\\ImageDir\\CDrive\\Data\\a.jpg"));
  EXPECT_EQ(Panel(0), T("コピー終了!!"));
  // The edit made in the dialog while the run was waiting is kept.
  EXPECT_TRUE(Para().Model().enabled[2]);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace pikorem::testing
