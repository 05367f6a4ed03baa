// Every documented control exists under its name, at its place, with its size
// and caption.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

#include "ui/UnitSource.h"
#include "ui/UnitVersion.h"
#include "ui/string_list.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

// Tries four kinds of text-bearing widget in turn. Any other kind gives a null string, which Qt
// treats as equal to an empty one, so a row for such a widget should use a nullptr caption if its
// text is not meant to be checked.
QString Caption(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return {};
}

// One expected control. QWidget::geometry() is relative to the parent, so left and top count from
// the control's container, not from the window: a check box inside a group box is measured from
// that box.
struct Control {
  const char* window;
  const char* name;
  // A negative value switches off the check for its own number alone. {-1, 21, -1, -1} for Label3
  // checks that the top is 21 and leaves left, width and height open.
  QRect rect;           // left, top, width, height; a width of -1 is not checked
  const char* caption;  // nullptr: not checked
};

// The windows as they stand after start-up without a settings file's values.
const Control kControls[] = {
    {"FormMain", "SpeedButton1", {0, 1, 33, 33}, ""},
    {"FormMain", "SpeedButton2", {36, 1, 33, 33}, ""},
    {"FormMain", "SpeedButton3", {72, 1, 33, 33}, ""},
    {"FormPara", "GroupBox1", {12, 16, 259, 433}, "バックアップするファイルの指定"},
    {"FormPara", "CheckBox1", {10, 20, 239, 17}, "写真・画像(JPG, JPEG, GIF, BMP, TIF)"},
    {"FormPara", "ImageEdit", {14, 38, 225, 20}, nullptr},
    {"FormPara", "CheckBox2", {10, 60, 239, 17}, "動画(RM, AVI, WMV, MPG, MPEG)"},
    {"FormPara", "AnimationEdit", {14, 78, 225, 20}, nullptr},
    {"FormPara", "CheckBox3", {10, 100, 239, 17}, "音楽(WAV, MP3, WMA)"},
    {"FormPara", "MusicEdit", {14, 118, 225, 20}, nullptr},
    {"FormPara", "CheckBox4", {10, 140, 239, 17}, "Microsoft EXCEL"},
    {"FormPara", "ExcelEdit", {14, 158, 225, 20}, nullptr},
    {"FormPara", "CheckBox5", {10, 180, 239, 17}, "Microsoft WORD"},
    {"FormPara", "WordEdit", {14, 198, 225, 20}, nullptr},
    {"FormPara", "CheckBox6", {10, 220, 239, 17}, "Microsoft PowerPoint"},
    {"FormPara", "PowerPointEdit", {14, 238, 225, 20}, nullptr},
    {"FormPara", "CheckBox7", {10, 260, 239, 17}, "Microsoft ACCESS"},
    {"FormPara", "AccessEdit", {14, 278, 225, 20}, nullptr},
    {"FormPara", "CheckBox8", {10, 302, 239, 17}, "Adobe Acrobat"},
    {"FormPara", "AcrobatEdit", {14, 322, 225, 20}, nullptr},
    {"FormPara", "CheckBox99", {10, 346, 97, 17}, "その他ファイル"},
    {"FormPara", "Label1", {14, 366, -1, -1}, "他ファイルの拡張子の設定"},
    {"FormPara", "Label2", {6, 382, -1, -1}, "（拡張子はカンマで区切って複数指定できます。）"},
    {"FormPara", "OtherEdit", {14, 398, 225, 20}, nullptr},
    {"FormPara", "GroupBox3", {276, 14, 233, 245}, "バックアップ先のフォルダ名"},
    {"FormPara", "FolderName1", {66, 21, 153, 20}, nullptr},
    {"FormPara", "FolderName2", {66, 45, 153, 20}, nullptr},
    {"FormPara", "FolderName3", {66, 67, 153, 20}, nullptr},
    {"FormPara", "FolderName4", {66, 91, 153, 20}, nullptr},
    {"FormPara", "FolderName5", {66, 115, 153, 20}, nullptr},
    {"FormPara", "FolderName6", {66, 139, 153, 20}, nullptr},
    {"FormPara", "FolderName7", {66, 163, 153, 20}, nullptr},
    {"FormPara", "FolderName8", {66, 187, 153, 20}, nullptr},
    {"FormPara", "FolderName9", {66, 211, 153, 20}, nullptr},
    {"FormPara", "Label3", {-1, 21, -1, -1}, "Image"},
    {"FormPara", "Label7", {-1, 115, -1, -1}, "Word"},
    {"FormPara", "Label11", {-1, 211, -1, -1}, "Others"},
    {"FormPara", "GroupBox4", {516, 16, 259, 83}, "検索フォルダの指定"},
    {"FormPara", "SourceDir", {8, 20, 245, 20}, nullptr},
    {"FormPara", "DirBtn", {8, 46, 75, 25}, "参照"},
    {"FormPara", "ConfBtn", {90, 46, 75, 25}, "確認"},
    {"FormPara", "GroupBox2", {516, 106, 259, 289}, "バックアップファイル保存先の指定"},
    {"FormPara", "TipDriveBox", {10, 18, 241, 18}, nullptr},
    {"FormPara", "TipDirectoryBox", {10, 40, 241, 141}, nullptr},
    {"FormPara", "SameFile", {8, 192, 241, 89}, "同一ファイル名が存在した場合の処理"},
    {"FormPara", "SameFile0", {-1, -1, -1, -1}, "コピーしない"},
    {"FormPara", "SameFile1", {-1, -1, -1, -1}, "日付・時刻が新しい場合は上書きする"},
    {"FormPara", "SameFile2", {-1, -1, -1, -1}, "上書きする"},
    {"FormPara", "SameFile3", {-1, -1, -1, -1}, "別名で保存する（後ろに数字を付加する）"},
    {"FormPara", "SaveBtn", {516, 418, 75, 27}, "登録(&E)"},
    {"FormPara", "CloseBtn", {604, 418, 75, 27}, "閉じる(&C)"},
    {"FormSource", "ListBox1", {22, 16, 491, 373}, nullptr},
    {"FormSource", "BitBtn1", {24, 400, 75, 25}, "OK"},
    {"FormVersion", "Bevel1", {8, 8, 159, 163}, nullptr},
    {"FormVersion", "Label2", {16, 18, -1, -1}, "ピコレム"},
    {"FormVersion", "Image1", {110, 16, 32, 32}, nullptr},
    {"FormVersion", "Label7", {16, 44, -1, -1}, "ファイル検索＆"},
    {"FormVersion", "Label8", {86, 56, -1, -1}, "コピーツール"},
    {"FormVersion", "Label1", {16, 78, -1, -1}, "Backup Tool"},
    // Where the font is wider than the documented one, these two reach further
    // left (checked in CaptionsFit).
    {"FormVersion", "Label6", {-1, 94, -1, -1}, "Personal"},
    {"FormVersion", "Label4", {96, 94, -1, -1}, "version 1.0"},
    {"FormVersion", "Label3", {16, 112, -1, -1}, nullptr},
    {"FormVersion", "Label5", {-1, 128, -1, -1}, nullptr},
    {"FormVersion", "OKBtn", {50, 176, 75, 25}, "OK"},
};

class Layout : public WindowTest {
 protected:
  // Turns the window name of a table row into the live form. Any name but the first three falls
  // through to the version window, so rows for a further window need a branch of their own here.
  QWidget* Window(const std::string& name) {
    if (name == "FormMain") return &Main();
    if (name == "FormPara") return &Para();
    if (name == "FormSource") return &program_->FormSource();
    return &program_->FormVersion();
  }
};

// Walks the table after a start with no settings file behind the given path. Control names are
// unique only within a window (Label1 stands in both FormPara and FormVersion), which is why each
// search begins at the row's own window.
TEST_F(Layout, EveryDocumentedControlIsInPlace) {
  Start("C:\\None.Ini");
  for (const Control& c : kControls) {
    SCOPED_TRACE(std::string(c.window) + "." + c.name);
    // findChild searches the whole tree below the window, so controls nested in group boxes are
    // found by name alone.
    auto* w = Window(c.window)->findChild<QWidget*>(c.name);
    // A missing control ends the test here, and the rows after it go unchecked; a wrong position
    // or caption is reported and the loop goes on.
    ASSERT_NE(w, nullptr);
    const QRect g = w->geometry();
    if (c.rect.left() >= 0) {
      EXPECT_EQ(g.left(), c.rect.left());
    }
    if (c.rect.top() >= 0) {
      EXPECT_EQ(g.top(), c.rect.top());
    }
    if (c.rect.width() >= 0) {
      EXPECT_EQ(g.width(), c.rect.width());
    }
    if (c.rect.height() >= 0) {
      EXPECT_EQ(g.height(), c.rect.height());
    }
    // An empty caption is still checked, as for the three toolbar buttons, which must carry no
    // text; only nullptr skips the comparison.
    if (c.caption) {
      EXPECT_EQ(Caption(w), QString::fromUtf8(c.caption));
    }
  }
}

TEST_F(Layout, WindowsHaveTheirCaptionsAndFolderLabelsEndNearTheEdits) {
  Start("C:\\None.Ini");
  EXPECT_EQ(Main().windowTitle(), QString::fromUtf8("ピコレム"));
  EXPECT_EQ(Para().windowTitle(), QString::fromUtf8("パラメータの設定"));
  EXPECT_EQ(program_->FormSource().windowTitle(), QString::fromUtf8("検索元フォルダの一覧"));
  EXPECT_EQ(program_->FormVersion().windowTitle(), QString::fromUtf8("バージョン情報"));
  EXPECT_EQ(program_->FormVersion().size(), QSize(176, 209));
  EXPECT_EQ(program_->FormVersion().Label2->font().pixelSize(), 16);
  // The folder edits start at 66 in the table above. QRect::right() is left + width - 1, so a
  // right edge of 60 to 64 leaves between one and five free pixels before the edit, whatever width
  // the font gives the label. That is why the table leaves the left of these labels open.
  for (QLabel* label : Para().FolderLabels) {
    EXPECT_LE(label->geometry().right(), 64);
    EXPECT_GE(label->geometry().right(), 60);
  }
  // The label and the menu entries of the main window.
  EXPECT_EQ(Main().font().pixelSize(), 12);
  // families() gives the names asked for, not the font the system found, so this holds on a
  // machine without the Japanese fonts.
  EXPECT_EQ(Main().font().families().front(), QString::fromUtf8("ＭＳ ゴシック"));
  EXPECT_EQ(Para().font().families().front(), QString::fromUtf8("ＭＳ Ｐゴシック"));
}

TEST_F(Layout, MainWindowBarsListsAndToolTips) {
  Start("C:\\None.Ini");
  TFormMain& m = Main();
  EXPECT_EQ(m.Panel1->height(), 36);
  EXPECT_EQ(m.Panel2->height(), 19);
  EXPECT_EQ(m.StatusBar1->height(), 19);
  EXPECT_TRUE(m.StatusBar1->isSizeGripEnabled());
  // The label is 12 pixels high unless a line of its font needs more: a line height of 15 gives
  // 15, one of 10 gives 12.
  EXPECT_EQ(m.DisplayLabel->height(), std::max(12, QFontMetrics(m.DisplayLabel->font()).height()));
  EXPECT_EQ(m.ListBox1->height(), 173);
  EXPECT_EQ(m.Splitter1->handleWidth(), 4);
  EXPECT_EQ(m.ProgBar->minimum(), 0);
  EXPECT_EQ(m.ProgBar->maximum(), 100);
  EXPECT_EQ(m.SpeedButton1->toolTip(), QString::fromUtf8("バックアップを開始する"));
  EXPECT_EQ(m.SpeedButton2->toolTip(), QString::fromUtf8("パラメータを設定する"));
  EXPECT_EQ(m.SpeedButton3->toolTip(), QString::fromUtf8("処理を中止する"));
  for (QToolButton* b : {m.SpeedButton1, m.SpeedButton2, m.SpeedButton3}) {
    EXPECT_FALSE(b->icon().isNull());
  }

  // The result log takes the room the window gains; the found list keeps its height.
  const int log_height = m.ListBox2->height();
  // The log's height is taken before the resize. Only after the pending events have been handled
  // can the layout be expected to have given out the extra 100 pixels.
  m.resize(m.width(), m.height() + 100);
  QApplication::processEvents();
  EXPECT_EQ(m.ListBox1->height(), 173);
  // All 100 pixels must arrive in the log; if the found list or a panel took a share, this sum
  // would fall short.
  EXPECT_EQ(m.ListBox2->height(), log_height + 100);

  // Each row ties an action, by its object name, to the title of the menu that holds it and to its
  // caption. The ampersand marks the shortcut letter and is part of the compared text.
  const struct {
    const char* menu;
    const char* action;
    const char* caption;
  } entries[] = {
      {"ファイル(&F)", "Exit1", "終了(&X)"},    {"実行(&R)", "R2", "バックアップ実行(&R)"},
      {"実行(&R)", "N2", "実行を中止する(&E)"}, {"オプション(&O)", "N1", "パラメータの設定(&P)"},
      {"ヘルプ(&H)", "A1", "バージョン(&A)"},
  };
  // Top-level titles are compared as one list, so their order and number count too, not just their
  // presence.
  QStringList menus;
  for (QAction* a : m.MainMenu1->actions()) menus << a->text();
  EXPECT_EQ(menus,
            QStringList({QString::fromUtf8("ファイル(&F)"), QString::fromUtf8("実行(&R)"),
                         QString::fromUtf8("オプション(&O)"), QString::fromUtf8("ヘルプ(&H)")}));
  for (const auto& e : entries) {
    auto* action = m.findChild<QAction*>(e.action);
    ASSERT_NE(action, nullptr) << e.action;
    EXPECT_EQ(action->text(), QString::fromUtf8(e.caption));
    // The owning menu is reached through the action's QObject parent. An action created with the
    // window as its parent and merely added to a menu would fail at the cast below.
    ASSERT_NE(action->parent(), nullptr);
    auto* menu = qobject_cast<QMenu*>(action->parent());
    ASSERT_NE(menu, nullptr) << e.action;
    EXPECT_EQ(menu->title(), QString::fromUtf8(e.menu));
  }
}

}  // namespace
}  // namespace pikorem::testing
