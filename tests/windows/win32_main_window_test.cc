// The Win32 main window: start-up state, runs from the toolbar and the menu, a
// failed copy marked and counted, the stop command, a refused second start,
// closing during a run and the kept place and size.
#include <string>
#include <vector>

#include "build_config.h"
#include "engine/backup_engine.h"
#include "win32/UnitPara.h"
#include "win32/resource.h"
#include "win32_window_fixture.h"

namespace pikorem::testing {
namespace {

using Id = TFormMain::Id;

class Win32MainWindow : public Win32WindowTest {
 protected:
  // Two pictures and a text file below C:\Data; pictures go to E:\Out.
  void StartWithPictures() {
    box_.WriteFile("C:\\Data\\a.jpg", "aa");
    box_.WriteFile("C:\\Data\\b.txt", "bb");
    box_.WriteFile("C:\\Data\\Sub\\c.JPG", "cc");
    box_.MakeDir("E:\\Out");
    StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n");
  }
  void ExpectIdleToolbar() {
    EXPECT_TRUE(Enabled(Id::kSpeedButton1));
    EXPECT_TRUE(Enabled(Id::kSpeedButton2));
    EXPECT_FALSE(Enabled(Id::kSpeedButton3));
  }
};

TEST_F(Win32MainWindow, StartsEmptyAndIdleWithItsDocumentedLayout) {
  Start("C:\\None.Ini");
  EXPECT_TRUE(IsWindowVisible(Form()));
  EXPECT_EQ(TextOf(Form()), T("ピコレム"));
  RECT outer{};
  GetWindowRect(Form(), &outer);
  EXPECT_EQ(outer.right - outer.left, 598);
  EXPECT_EQ(outer.bottom - outer.top, 513);
  EXPECT_TRUE(Rows(Id::kListBox1).empty());
  EXPECT_TRUE(Rows(Id::kListBox2).empty());
  EXPECT_EQ(TextOf(Item(Id::kDisplayLabel)), "");
  ExpectIdleToolbar();
  EXPECT_FALSE(Main().Binding().StopFlag());
  EXPECT_TRUE(errors_.empty());

  // The toolbar's buttons: 33 x 33 at 0, 36 and 72, with their hints.
  const struct {
    int id;
    int left;
    const char* hint;
  } buttons[] = {{Id::kSpeedButton1, 0, "バックアップを開始する"},
                 {Id::kSpeedButton2, 36, "パラメータを設定する"},
                 {Id::kSpeedButton3, 72, "処理を中止する"}};
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.id);
    RECT r{};
    GetWindowRect(Item(button.id), &r);
    MapWindowPoints(nullptr, GetDlgItem(Form(), Id::kPanel1), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, button.left);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right - r.left, 33);
    EXPECT_EQ(r.bottom - r.top, 33);
  }
  EXPECT_EQ(Main().SpeedButton1.Hint(), T("バックアップを開始する"));
  EXPECT_EQ(Main().SpeedButton2.Hint(), T("パラメータを設定する"));
  EXPECT_EQ(Main().SpeedButton3.Hint(), T("処理を中止する"));

  // Panels: toolbar 36 high, progress 19, the lists below; ListBox1 173 high.
  RECT r{};
  GetWindowRect(GetDlgItem(Form(), Id::kPanel1), &r);
  EXPECT_EQ(r.bottom - r.top, 36);
  GetWindowRect(GetDlgItem(Form(), Id::kPanel2), &r);
  EXPECT_EQ(r.bottom - r.top, 19);
  GetWindowRect(Item(Id::kListBox1), &r);
  EXPECT_EQ(r.bottom - r.top, 173);
  GetWindowRect(Item(Id::kStatusBar1), &r);
  EXPECT_EQ(r.bottom - r.top, 19);
  EXPECT_TRUE(GetWindowLongW(Item(Id::kStatusBar1), GWL_STYLE) & SBARS_SIZEGRIP);

  // The menu with its entries.
  HMENU menu = GetMenu(Form());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  const struct {
    int id;
    const char* caption;
  } entries[] = {{Id::kExit1, "終了(&X)"},
                 {Id::kR2, "バックアップ実行(&R)"},
                 {Id::kN2, "実行を中止する(&E)"},
                 {Id::kN1, "パラメータの設定(&P)"},
                 {Id::kA1, "バージョン(&A)"}};
  for (const auto& entry : entries) {
    wchar_t caption[256] = {};
    GetMenuStringW(menu, entry.id, caption, static_cast<int>(std::size(caption)), MF_BYCOMMAND);
    EXPECT_EQ(win32::Narrow(caption), T(entry.caption));
  }
}

TEST_F(Win32MainWindow, RunFromTheToolbarFillsBothListsAndTheStatus) {
  StartWithPictures();
  bool toolbar_during_run[3] = {};
  DuringRun([&] {
    toolbar_during_run[0] = Enabled(Id::kSpeedButton1);
    toolbar_during_run[1] = Enabled(Id::kSpeedButton2);
    toolbar_during_run[2] = Enabled(Id::kSpeedButton3);
  });
  Click(Id::kSpeedButton1);
  Pump();

  EXPECT_FALSE(toolbar_during_run[0]);
  EXPECT_FALSE(toolbar_during_run[1]);
  EXPECT_TRUE(toolbar_during_run[2]);
  EXPECT_EQ(Sorted(Rows(Id::kListBox1)),
            (std::vector<std::string>{"C:\\Data\\Sub\\c.JPG", "C:\\Data\\a.jpg"}));
  EXPECT_EQ(
      Sorted(Rows(Id::kListBox2)),
      (std::vector<std::string>{"E:\\Out\\ImageDir\\CDrive\\Data\\Sub\\c.JPG" + T(" :コピーOK"),
                                "E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg" + T(" :コピーOK")}));
  EXPECT_EQ(Panel(0), T("コピー終了!!"));
  // The second panel sums the run up.
  ASSERT_EQ(Panels(), 2);
  EXPECT_EQ(Panel(1).rfind(T("コピー 2、"), 0), 0u) << Panel(1);
  EXPECT_NE(Panel(1).find(T("失敗 0")), std::string::npos) << Panel(1);
  EXPECT_EQ(TextOf(Item(Id::kDisplayLabel)), ".jpg,.jpeg,.gif,.bmp,.tif");
  EXPECT_EQ(SendMessageW(Item(Id::kProgBar), PBM_GETRANGE, FALSE, 0), 2);
  EXPECT_EQ(SendMessageW(Item(Id::kProgBar), PBM_GETPOS, 0, 0), 2);
  EXPECT_EQ(box_.ReadFile("E:\\Out\\ImageDir\\CDrive\\Data\\Sub\\c.JPG"), "cc");
  // Rows are the documented 12 pixels high, or as tall as the font's line.
  const int row = Main().ListBox1.ItemHeight();
  EXPECT_GE(row, 12);
  EXPECT_LE(row, std::max(12, win32::LineHeight(win32::MainFont())) + 4);
  ExpectIdleToolbar();
  EXPECT_TRUE(errors_.empty());
}

// A summary too long for the status bar at the window's own size (a failed
// copy and a missing source folder) shows its short form there, not cut: the
// figures that are not 0 and every failure as one count.
TEST_F(Win32MainWindow, ASummaryWithoutRoomShowsItsShortForm) {
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  box_.WriteFile("C:\\Data\\b.jpg", "b");
  box_.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg");
  StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data,C:\\Gone\r\n[Dest]\r\nDir=E:\\Out\r\nSame=2\r\n");
  Menu(Id::kR2);
  EXPECT_EQ(Panel(0), T("コピー終了!!"));
  ASSERT_EQ(Panels(), 2);
  EXPECT_EQ(Panel(1).rfind(T("コピー 1、失敗 2、"), 0), 0u) << Panel(1);
  EXPECT_EQ(Panel(1).find(T("ない検索フォルダ")), std::string::npos) << Panel(1);
}

TEST_F(Win32MainWindow, AFailedCopyIsMarkedCountedAndReachedFromTheStatusBar) {
  // Three pictures; a folder stands where the second one's copy should go.
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  box_.WriteFile("C:\\Data\\b.jpg", "b");
  box_.WriteFile("C:\\Data\\c.jpg", "c");
  box_.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg");
  StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=2\r\n");
  EXPECT_EQ(Panels(), 1);
  Menu(Id::kR2);

  // The status stays the documented one; the failure shows beside it.
  EXPECT_EQ(Panel(0), T("コピー終了!!"));
  ASSERT_EQ(Panels(), 2);
  EXPECT_EQ(Panel(1).rfind(T("コピー 2、"), 0), 0u) << Panel(1);
  EXPECT_NE(Panel(1).find(T("失敗 1")), std::string::npos) << Panel(1);
  const std::vector<std::string> log = Rows(Id::kListBox2);
  ASSERT_EQ(log.size(), 3u);
  int failed_row = -1;
  for (int row = 0; row < 3; ++row) {
    const bool failed = log[row].find(T(" :コピー失敗!!")) != std::string::npos;
    EXPECT_EQ(ImageOf(Id::kListBox2, row) == 0, failed) << row;
    if (failed) failed_row = row;
  }
  ASSERT_GE(failed_row, 0);
  EXPECT_EQ(log[failed_row], "E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg" + T(" :コピー失敗!!"));
  // The tooltip of the failed line carries its reason; the others their text.
  const std::string tip = Main().ListBox2.TipOf(failed_row);
  EXPECT_EQ(tip.rfind(log[failed_row] + "\r\n", 0), 0u) << tip;
  EXPECT_GT(tip.size(), log[failed_row].size() + 2);
  EXPECT_EQ(Main().ListBox2.TipOf(failed_row == 0 ? 1 : 0), log[failed_row == 0 ? 1 : 0]);

  // A click on the panel takes the log to the failed line.
  HWND bar = Item(Id::kStatusBar1);
  RECT part{};
  SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
  const LPARAM at = MAKELPARAM((part.left + part.right) / 2, (part.top + part.bottom) / 2);
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(bar, WM_LBUTTONUP, 0, at);
  HWND list = Item(Id::kListBox2);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), failed_row);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), failed_row);
  EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Win32MainWindow, StopButtonDuringARunEndsIt) {
  StartWithPictures();
  DuringRun([&] { Click(Id::kSpeedButton3); });
  Menu(Id::kR2);
  Pump();
  EXPECT_EQ(Panel(0), T("中止しました!!"));
  EXPECT_TRUE(Rows(Id::kListBox2).empty());
  EXPECT_FALSE(box_.Exists("E:\\Out\\ImageDir"));
  // A stopped run keeps the flag set until the next run clears it.
  EXPECT_TRUE(Main().Binding().StopFlag());
  ExpectIdleToolbar();
  Menu(Id::kR2);
  EXPECT_EQ(Panel(0), T("コピー終了!!"));
}

TEST_F(Win32MainWindow, StopWhileIdleOnlySetsTheFlag) {
  StartWithPictures();
  Menu(Id::kN2);
  EXPECT_TRUE(Main().Binding().StopFlag());
  EXPECT_EQ(Panel(0), "");
  ExpectIdleToolbar();
}

TEST_F(Win32MainWindow, ASecondStartDuringARunIsRefused) {
  StartWithPictures();
  bool running = false;
  std::size_t found_before = 0, found_after = 0;
  DuringRun([&] {
    running = Main().Engine().Running();
    found_before = Main().Binding().FoundRows().size();
    Menu(Id::kR2);  // from the menu, which stays enabled
    found_after = Main().Binding().FoundRows().size();
  });
  Menu(Id::kR2);
  Pump();
  EXPECT_TRUE(running);
  EXPECT_EQ(found_after, found_before);
  EXPECT_EQ(Rows(Id::kListBox1).size(), 2u);
  EXPECT_EQ(Rows(Id::kListBox2).size(), 2u);
  EXPECT_EQ(Panel(0), T("コピー終了!!"));
  ExpectIdleToolbar();
}

TEST_F(Win32MainWindow, ClosingDuringARunEndsTheProgramWhenTheRunIsOver) {
  StartWithPictures();
  bool shown_after_close = false;
  std::string second_panel;
  DuringRun([&] {
    Menu(Id::kExit1);
    shown_after_close = IsWindowVisible(Form()) != FALSE;
    second_panel = Panel(1);
  });
  HWND form = Form();
  Menu(Id::kR2);
  EXPECT_TRUE(shown_after_close);
  EXPECT_EQ(second_panel, T("実行後に終了します（「実行を中止する」で今すぐ終了）"));
  EXPECT_TRUE(Main().CloseRequested());
  // The run went on to its end.
  EXPECT_EQ(Main().Binding().status(), T("コピー終了!!"));
  EXPECT_EQ(Main().Binding().Log().size(), 2u);
  Pump();
  EXPECT_FALSE(IsWindow(form));
}

TEST_F(Win32MainWindow, ClosingWhileIdleClosesAtOnce) {
  StartWithPictures();
  HWND form = Form();
  Menu(Id::kExit1);
  EXPECT_FALSE(IsWindow(form));
  EXPECT_FALSE(Main().CloseRequested());
}

TEST_F(Win32MainWindow, PlaceAndSizeAreKeptInASectionOfTheirOwn) {
  StartWith("[Source]\r\nDir=D:\\Photos\r\n[Mine]\r\nKey=kept\r\n");
  MoveWindow(Form(), 40, 50, 700, 560, TRUE);
  Pump();
  RECT placed{};
  GetWindowRect(Form(), &placed);
  Menu(Id::kExit1);
  EXPECT_NE(ReadSetting("Window", "MainGeometry"), "<missing>");
  // Everything else in the file stays.
  EXPECT_EQ(ReadSetting("Source", "Dir"), "D:\\Photos");
  EXPECT_EQ(ReadSetting("Mine", "Key"), "kept");
  program_.reset();

  Start(box_.SettingsFile());
  RECT again{};
  GetWindowRect(Form(), &again);
  EXPECT_EQ(again.left, placed.left);
  EXPECT_EQ(again.top, placed.top);
  EXPECT_EQ(again.right, placed.right);
  EXPECT_EQ(again.bottom, placed.bottom);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Win32MainWindow, AGeometryThatCannotBeReadIsIgnored) {
  StartWith("[Window]\r\nMainGeometry=not a geometry\r\n");
  RECT outer{};
  GetWindowRect(Form(), &outer);
  EXPECT_EQ(outer.right - outer.left, 598);
  EXPECT_EQ(outer.bottom - outer.top, 513);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Win32MainWindow, AnErrorOfAHandlerIsShownAndTheWindowGoesOn) {
  StartWithPictures();
  TFormMain::SaveFilePickerFn saved = TFormMain::SaveFilePicker;
  // A file in a folder that does not exist cannot be written.
  TFormMain::SaveFilePicker = [](HWND) { return std::string("E:\\Missing\\log.txt"); };
  Menu(Id::kR2);
  win32::Guard([&] { Main().SaveLogClick(); });
  TFormMain::SaveFilePicker = saved;
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].rfind("E:\\Missing\\log.txt" + T(" に書き込めません"), 0), 0u) << errors_[0];
  EXPECT_EQ(errors_[0].back(), '.');
  ExpectIdleToolbar();
}

TEST_F(Win32MainWindow, TheLogIsSavedAndCopied) {
  StartWithPictures();
  Menu(Id::kR2);
  TFormMain::SaveFilePickerFn saved = TFormMain::SaveFilePicker;
  TFormMain::SaveFilePicker = [](HWND) { return std::string("E:\\log.txt"); };
  Main().SaveLogClick();
  TFormMain::SaveFilePicker = saved;
  const std::vector<std::string> rows = Rows(Id::kListBox2);
  ASSERT_EQ(rows.size(), 2u);
  // The saved log ends with the run's summary.
  const std::string log = box_.ReadFile("E:\\log.txt");
  EXPECT_EQ(log.rfind(rows[0] + "\r\n" + rows[1] + "\r\n" + T("コピー 2、"), 0), 0u) << log;

  // Ctrl+A selects every row; the selection is what is copied.
  Main().ListBox2.SelectAll();
  EXPECT_EQ(ListView_GetSelectedCount(Item(Id::kListBox2)), 2u);
  EXPECT_EQ(Main().ListBox2.SelectedText(), rows[0] + "\r\n" + rows[1] + "\r\n");
}

TEST_F(Win32MainWindow, LongRowsScrollSidewaysAndTheLogFollowsItsNewestLine) {
  // More lines than the log shows at once, in a folder with a long name.
  const std::string folder = "C:\\Data\\" + std::string(120, 'x');
  for (int i = 0; i < 60; ++i) box_.WriteFile(folder + "\\" + std::to_string(i) + ".jpg", "x");
  box_.MakeDir("E:\\Out");
  StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n");
  Menu(Id::kR2);
  Pump();
  for (int id : {Id::kListBox1, Id::kListBox2}) {
    SCOPED_TRACE(id);
    HWND list = Item(id);
    ASSERT_EQ(ListView_GetItemCount(list), 60);
    // The column takes the whole row: the list scrolls sideways to its end.
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_GT(ListView_GetColumnWidth(list, 0), client.right);
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &bar));
    EXPECT_GT(bar.nMax - bar.nMin + 1, static_cast<int>(bar.nPage));
  }
  // The found list stays at its top; the log shows its newest line.
  EXPECT_EQ(ListView_GetTopIndex(Item(Id::kListBox1)), 0);
  HWND log = Item(Id::kListBox2);
  EXPECT_GE(ListView_GetTopIndex(log) + ListView_GetCountPerPage(log), 60);
  EXPECT_GT(ListView_GetTopIndex(log), 0);
  // Every row's tooltip is its whole text.
  const std::vector<std::string> rows = Rows(Id::kListBox2);
  EXPECT_EQ(Main().ListBox2.TipOf(59), rows[59]);
}

TEST_F(Win32MainWindow, AListUpdatedLeavesThePaintsDueBesideItDue) {
  StartWithPictures();
  Menu(Id::kR2);
  Pump();
  const std::size_t lines = Main().ListBox2.Count();
  ASSERT_GT(lines, 0u);
  // Due and not yet painted: the found list and the label over it, which
  // share the log's panel.
  for (int id : {Id::kListBox1, Id::kDisplayLabel}) InvalidateRect(Item(id), nullptr, FALSE);
  Main().ListBox2.Update(0);
  Main().ListBox2.Update(lines);
  for (int id : {Id::kListBox1, Id::kDisplayLabel, Id::kListBox2}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(GetUpdateRect(Item(id), nullptr, FALSE));
    EXPECT_TRUE(IsWindowVisible(Item(id)));
  }
  EXPECT_EQ(ListView_GetItemCount(Item(Id::kListBox2)), static_cast<int>(lines));
}

TEST_F(Win32MainWindow, AShiftJisNameTravelsUnchangedToTheListAndTheCopy) {
  if (GetACP() != 932) GTEST_SKIP() << "a Japanese (CP932) system only";
  // '表' ends in the byte of '\'.
  const std::string folder = "C:\\Data\\" + T("表");
  const std::string name = folder + "\\" + T("写真.jpg");
  box_.WriteFile(name, "photo");
  box_.MakeDir("E:\\Out");
  StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n");
  Menu(Id::kR2);
  EXPECT_EQ(Rows(Id::kListBox1), (std::vector<std::string>{name}));
  const std::string target = "E:\\Out\\ImageDir\\CDrive\\Data\\" + T("表") + "\\" + T("写真.jpg");
  EXPECT_EQ(Rows(Id::kListBox2), (std::vector<std::string>{target + T(" :コピーOK")}));
  EXPECT_EQ(box_.ReadFile(target), "photo");
}

TEST_F(Win32MainWindow, TheJapaneseTextsShowInEveryCodePage) {
  Start("C:\\None.Ini");
  // Read as the system draws them, whatever its code page can spell.
  wchar_t text[256] = {};
  GetWindowTextW(Form(), text, static_cast<int>(std::size(text)));
  EXPECT_STREQ(text, L"ピコレム");
  GetMenuStringW(GetMenu(Form()), Id::kR2, text, static_cast<int>(std::size(text)), MF_BYCOMMAND);
  EXPECT_STREQ(text, L"バックアップ実行(&R)");
  program_->FormPara().LoadParams();
  GetWindowTextW(program_->FormPara().hwnd(), text, static_cast<int>(std::size(text)));
  EXPECT_STREQ(text, L"パラメータの設定");
  GetWindowTextW(program_->FormPara().SaveBtn.hwnd(), text, static_cast<int>(std::size(text)));
  EXPECT_STREQ(text, L"登録(&E)");
}

TEST_F(Win32MainWindow, NamesOutsideTheCodePageAreShownAsTheyAre) {
  // Accents, Korean, an emoji (two UTF-16 units), simplified Chinese, and 'ソ'
  // and '表', whose Shift-JIS forms end in the byte of '\'.
  const std::vector<std::string> names = {"café.jpg", "한국.jpg", "😀.jpg", "简体.jpg", "ソ表.jpg"};
  for (const std::string& name : names) box_.WriteFile("C:\\Data\\" + name, name);
  box_.MakeDir("E:\\Out");
  StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n");
  Menu(Id::kR2);
  std::vector<std::string> found, logged;
  for (const std::string& name : names) {
    found.push_back("C:\\Data\\" + name);
    logged.push_back("E:\\Out\\ImageDir\\CDrive\\Data\\" + name + T(" :コピーOK"));
    EXPECT_EQ(box_.ReadFile("E:\\Out\\ImageDir\\CDrive\\Data\\" + name), name);
  }
  EXPECT_EQ(Sorted(Rows(Id::kListBox1)), Sorted(found));
  EXPECT_EQ(Sorted(Rows(Id::kListBox2)), Sorted(logged));
  EXPECT_EQ(Panel(0), T("コピー終了!!"));
  EXPECT_NE(Panel(1).find(T("失敗 0")), std::string::npos) << Panel(1);

  // A row's tooltip, the clipboard and the saved log keep the names too.
  const std::vector<std::string> rows = Rows(Id::kListBox2);
  EXPECT_EQ(Main().ListBox2.TipOf(0), rows[0]);
  Main().ListBox2.SelectAll();
  Main().ListBox2.CopySelection();
  ASSERT_TRUE(OpenClipboard(Form()));
  std::string copied;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    copied = win32::Narrow(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  std::string all;
  for (const std::string& row : rows) all += row + "\r\n";
  EXPECT_EQ(copied, all);
  TFormMain::SaveFilePickerFn saved = TFormMain::SaveFilePicker;
  TFormMain::SaveFilePicker = [](HWND) { return std::string("E:\\log.txt"); };
  Main().SaveLogClick();
  TFormMain::SaveFilePicker = saved;
  EXPECT_EQ(box_.ReadFile("E:\\log.txt").rfind(all, 0), 0u);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Win32MainWindow, APathAboveThreeHundredCharactersIsListedWhole) {
  const std::string folder =
      "C:\\Data\\" + std::string(120, 'x') + "\\사진" + std::string(120, 'y');
  const std::string name = folder + "\\" + std::string(60, 'z') + ".jpg";
  ASSERT_GT(name.size(), 300u);
  box_.WriteFile(name, "deep");
  box_.MakeDir("E:\\Out");
  StartWith("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n");
  Menu(Id::kR2);
  const std::string target = "E:\\Out\\ImageDir\\CDrive" + name.substr(2);
  EXPECT_EQ(Rows(Id::kListBox1), (std::vector<std::string>{name}));
  EXPECT_EQ(Rows(Id::kListBox2), (std::vector<std::string>{target + T(" :コピーOK")}));
  EXPECT_EQ(Main().ListBox1.TipOf(0), name);
  EXPECT_EQ(box_.ReadFile(target), "deep");
  EXPECT_TRUE(errors_.empty());
}

TEST(Win32Resources, TheProgramCarriesItsIconManifestAndVersion) {
  // The window tests' executable carries the program's resource script.
  const HMODULE self = GetModuleHandleA(nullptr);
  for (int picture : {IDI_PIKOREM, IDI_START, IDI_PARAMS, IDI_STOP}) {
    EXPECT_NE(LoadImageA(self, MAKEINTRESOURCEA(picture), IMAGE_ICON, 16, 16, 0), nullptr)
        << picture;
  }
  // The manifest: common controls 6, per-monitor DPI awareness, long paths.
  HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(found, nullptr);
  const std::string manifest(static_cast<const char*>(LockResource(LoadResource(self, found))),
                             SizeofResource(self, found));
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos);
  // The version resource has the project's version.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, sizeof path);
  std::string block(GetFileVersionInfoSizeA(path, nullptr), '\0');
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, static_cast<DWORD>(block.size()), block.data()));
  char* text = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\041104b0\\ProductVersion",
                             reinterpret_cast<void**>(&text), &length));
  EXPECT_STREQ(text, PIKOREM_VERSION);
}

}  // namespace
}  // namespace pikorem::testing
