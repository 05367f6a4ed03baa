// The source list dialog (opened by the parameters dialog's 確認) and the
// version dialog (opened from the main window's menu), driven through their
// controls' identifiers and messages.
#include <string>
#include <vector>

#include "build_config.h"
#include "win32_dialog_fixture.h"

namespace pikorem::testing {
namespace {

using SourceList = DialogTest;

// Each case is typed into the parameters dialog's folder field, and the list dialog is opened from
// there. What the dialog shows is copied into locals while it is open and checked after both
// dialogs have closed.
TEST_F(SourceList, ShowsTheSplitOfTheLiveTextAndClosesOnEnterOnly) {
  Start("C:\\None.Ini");
  // A folder name much wider than the list box.
  const std::string long_folder = "C:\\" + std::string(120, 'W') + "\\Folder";
  // The expected rows fix the splitting rules: a comma separates, blanks around it go, and a
  // trailing comma adds no row. Empty text still gives one empty row. In the third case the bar
  // does not split, and the outer blanks stay.
  const struct {
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"C:\\My Documents, D:\\Photos ,", {"C:\\My Documents", "D:\\Photos"}},
      {"", {""}},
      {" C:\\Data|Files ", {" C:\\Data|Files "}},
      {long_folder + ", D:\\x", {long_folder, "D:\\x"}},
  };
  TFormSource& s = Source();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetText(Para().SourceDir.hwnd(), c.text.c_str());
    std::vector<std::string> shown;
    bool ok_focused = false, open_after_escape = false, para_disabled = false;
    LRESULT extent = 0;
    POINT centre{};
    // Runs while the list dialog is open, because focus, the disabled parent and the position can
    // only be read then.
    const auto in_source = [&] {
      for (int i = 0; i < s.ListBox1.Count(); ++i) shown.push_back(s.ListBox1.Item(i));
      extent = SendMessageW(s.ListBox1.hwnd(), LB_GETHORIZONTALEXTENT, 0, 0);
      ok_focused = GetFocus() == s.BitBtn1.hwnd();
      para_disabled = !IsWindowEnabled(Para().hwnd());
      centre = Centre(s.hwnd());
      // The inner call is queued behind Escape, so Showing() is read once the key has been
      // handled.
      PostKey(s.BitBtn1.hwnd(), VK_ESCAPE);
      InLoop([&] {
        open_after_escape = s.Showing();
        // Enter goes to the list box, not to OK, so the dialog has to close on it whichever of the
        // two has the focus.
        SetFocus(s.ListBox1.hwnd());
        PostKey(s.ListBox1.hwnd(), VK_RETURN);
      });
    };
    // 確認 in the parameters dialog, itself open; the main window elsewhere.
    InLoop([&] {
      // Queued before the press: the list dialog runs a modal loop of its own, and in_source has
      // to be waiting for it.
      InLoop(in_source);
      Press(Para().ConfBtn.hwnd());
      // Without this the ShowModal below would not return.
      Para().Close(TFormPara::kResultNone);
    });
    Para().ShowModal();
    EXPECT_EQ(shown, c.rows);
    EXPECT_TRUE(ok_focused);
    EXPECT_TRUE(open_after_escape);
    EXPECT_TRUE(para_disabled);
    EXPECT_FALSE(s.Showing());
    EXPECT_FALSE(IsWindowVisible(s.hwnd()));
    EXPECT_TRUE(IsWindowEnabled(Form()));
    // Only the long folder case passes this: its text has 136 characters, while the others stay
    // under 30. An extent beyond the client width is what lets the list box scroll sideways to the
    // end of the row.
    if (c.text.size() > 100) {
      RECT client{};
      GetClientRect(s.ListBox1.hwnd(), &client);
      EXPECT_GT(extent, client.right);
    }
    // Centred on the main window when first shown; its place is kept after.
    const POINT main = Centre(Form());
    // c refers to the array element itself, so comparing addresses picks out the first pass.
    if (&c == &cases[0]) {
      EXPECT_NEAR(centre.x, main.x, 1);
      EXPECT_NEAR(centre.y, main.y, 1);
      SetWindowPos(s.hwnd(), nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else {
      // 542 is the dialog's width, so with its left edge at 3 the centre is at 3 + 271 = 274.
      EXPECT_EQ(centre.x, 3 + 542 / 2);
    }
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SourceList, LayoutAndClosing) {
  Start("C:\\None.Ini");
  TFormSource& s = Source();
  HWND w = s.hwnd();
  EXPECT_EQ(TextOf(w), T("検索元フォルダの一覧"));
  // The whole window is measured, frame and caption included, and before the dialog has been
  // shown.
  RECT frame{};
  GetWindowRect(w, &frame);
  EXPECT_EQ(frame.right - frame.left, 542);
  EXPECT_EQ(frame.bottom - frame.top, 462);
  const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  // An owned window stays above its owner, here the main window, although the dialog is opened
  // from the parameters dialog.
  EXPECT_EQ(GetWindow(w, GW_OWNER), Form());
  HWND list = GetDlgItem(w, TFormSource::kListBox1);
  HWND ok = GetDlgItem(w, TFormSource::kBitBtn1);
  EXPECT_EQ(list, s.ListBox1.hwnd());
  EXPECT_EQ(ok, s.BitBtn1.hwnd());
  const RECT l = PlaceIn(list);
  EXPECT_EQ(l.left, 22);
  EXPECT_EQ(l.top, 16);
  EXPECT_EQ(l.right - l.left, 491);
  EXPECT_EQ(l.bottom - l.top, 373);
  const RECT b = PlaceIn(ok);
  EXPECT_EQ(b.left, 24);
  EXPECT_EQ(b.top, 400);
  EXPECT_EQ(b.right - b.left, 75);
  EXPECT_EQ(b.bottom - b.top, 25);
  EXPECT_EQ(TextOf(ok), "OK");
  EXPECT_NE(SendMessageW(ok, BM_GETIMAGE, IMAGE_ICON, 0), 0);
  // Button types are values within the masked bits, not separate flags, so they are compared for
  // equality.
  EXPECT_EQ(GetWindowLongPtrW(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // The row height follows the dialog font but never drops below 12: a line height of 15 gives 15,
  // one of 10 gives 12.
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0),
            std::max(12, win32::LineHeight(win32::DialogFont())));
  // OK comes first in the tab order.
  EXPECT_EQ(GetNextDlgTabItem(w, nullptr, FALSE), ok);
  EXPECT_EQ(GetNextDlgTabItem(w, ok, FALSE), list);

  // The close box closes it, OK closes it with OK.
  InLoop([&] { PostMessageW(w, WM_CLOSE, 0, 0); });
  EXPECT_EQ(s.ShowModal(), TFormSource::kResultNone);
  InLoop([&] { Press(ok); });
  EXPECT_EQ(s.ShowModal(), TFormSource::kResultOk);
  EXPECT_FALSE(IsWindowVisible(w));
}

using VersionDialog = DialogTest;

TEST_F(VersionDialog, LayoutTextsAndKeys) {
  Start("C:\\None.Ini");
  TFormVersion& v = Version();
  HWND w = v.hwnd();
  EXPECT_EQ(TextOf(w), T("バージョン情報"));
  RECT client{};
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 176);
  EXPECT_EQ(client.bottom, 209);
  EXPECT_FALSE(GetWindowLongPtrW(w, GWL_STYLE) & WS_THICKFRAME);
  // Usable as a marker because no expected coordinate is negative.
  constexpr int kNone = -1;
  const struct {
    int id;
    RECT rect;  // kNone: not checked; a label without its left edge ends by
                // the right edge given, at the latest
    const char* text;
  } controls[] = {
      {TFormVersion::kBevel1, {8, 8, 167, 171}, nullptr},
      {TFormVersion::kLabel2, {16, 18, kNone, kNone}, "ピコレム"},
      {TFormVersion::kImage1, {110, 16, 142, 48}, nullptr},
      {TFormVersion::kLabel7, {16, 44, kNone, kNone}, "ファイル検索＆"},
      {TFormVersion::kLabel8, {86, 56, kNone, kNone}, "コピーツール"},
      {TFormVersion::kLabel1, {16, 78, kNone, kNone}, "Backup Tool"},
      {TFormVersion::kLabel6, {kNone, 94, 93, kNone}, "Personal"},
      {TFormVersion::kLabel4, {96, 94, kNone, kNone}, "version " PIKOREM_VERSION},
      {TFormVersion::kLabel3, {16, 112, kNone, kNone}, nullptr},
      {TFormVersion::kLabel5, {kNone, 128, 165, kNone}, nullptr},
      {TFormVersion::kOKBtn, {50, 176, 125, 201}, "OK"},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = GetDlgItem(w, c.id);
    // Stops the test here, as the checks below need a real window.
    ASSERT_NE(control, nullptr);
    const RECT r = PlaceIn(control);
    if (c.rect.left != kNone) {
      EXPECT_EQ(r.left, c.rect.left);
    }
    if (c.rect.top != kNone) {
      EXPECT_EQ(r.top, c.rect.top);
    }
    // Only an upper limit, since the text's width depends on the font: kLabel6 must end by 93,
    // clear of kLabel4 at 96.
    if (c.rect.right != kNone && c.rect.left == kNone) {
      EXPECT_LE(r.right, c.rect.right);
    } else if (c.rect.right != kNone) {
      EXPECT_EQ(r.right, c.rect.right);
    }
    if (c.rect.bottom != kNone) {
      EXPECT_EQ(r.bottom, c.rect.bottom);
    }
    if (c.text) {
      EXPECT_EQ(TextOf(control), T(c.text));
    }
  }
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageW(v.Label2.hwnd(), WM_GETFONT, 0, 0)), sizeof font,
             &font);
  // A negative height gives the character height in pixels, without the internal leading.
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_NE(SendMessageW(v.Image1, STM_GETICON, 0, 0), 0);
  EXPECT_EQ(GetWindowLongPtrW(v.OKBtn.hwnd(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

  // From the menu: centred on the screen, OK has the focus; Escape does
  // nothing, Enter closes it.
  POINT centre{};
  bool ok_focused = false, open_after_escape = false, main_disabled = false;
  // Queued before the menu command, which does not return until the dialog has closed.
  InLoop([&] {
    centre = Centre(w);
    ok_focused = GetFocus() == v.OKBtn.hwnd();
    main_disabled = !IsWindowEnabled(Form());
    PostKey(v.OKBtn.hwnd(), VK_ESCAPE);
    InLoop([&] {
      open_after_escape = v.Showing();
      PostKey(v.OKBtn.hwnd(), VK_RETURN);
    });
  });
  Menu(TFormMain::kA1);
  EXPECT_FALSE(v.Showing());
  RECT work{};
  // The work area leaves out the taskbar, so its middle can differ from that of the full screen.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_NEAR(centre.x, (work.left + work.right) / 2, 1);
  EXPECT_NEAR(centre.y, (work.top + work.bottom) / 2, 1);
  EXPECT_TRUE(ok_focused);
  EXPECT_TRUE(main_disabled);
  EXPECT_TRUE(open_after_escape);
  // The close box closes it too.
  InLoop([&] { PostMessageW(w, WM_CLOSE, 0, 0); });
  // The result tells the two ways of closing apart: kResultNone for the close box, kResultOk for
  // the button.
  EXPECT_EQ(v.ShowModal(), TFormVersion::kResultNone);
  InLoop([&] { Press(v.OKBtn.hwnd()); });
  EXPECT_EQ(v.ShowModal(), TFormVersion::kResultOk);
}

}  // namespace
}  // namespace pikorem::testing
