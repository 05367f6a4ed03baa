// What the main window shows of a run: rows that show while the run adds to
// them and are never cut, a log that follows its newest line, failures that
// stand out, the status cut in the middle, and rows that can be taken out.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backup_engine.h"
#include "front/run_binding.h"
#include "ui/elided_label.h"
#include "ui/string_list.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

// The row drawn at the top of a list's visible area, or "" when none is.
QString TopRow(ui::StringListBox* list) {
  const QModelIndex top = list->indexAt(QPoint(2, 2));
  return top.isValid() ? top.data().toString() : QString();
}

class RunDisplay : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Start("C:\\None.Ini");
  }
  void TearDown() override {
    TFormMain::SaveFilePicker = saved_picker_;
    WindowTest::TearDown();
  }
  front::RunBinding& Monitor() { return Main().Monitor(); }
  // An entry the search found, as the engine tells it (shown from the next flush).
  void AddFound(const std::string& path) { Monitor().FoundAdded(path); }
  // Hands out what a run has reported, as a pump between two entries does.
  void Pump() {
    Monitor().set_pump_interval(std::chrono::milliseconds(0));
    Monitor().set_display_interval(std::chrono::milliseconds(0));
    Monitor().PumpMessages();
  }
  void Flush() { Monitor().Flush(); }
  static std::string Line(int i) {
    return "E:\\Out\\ImageDir\\CDrive\\" + std::to_string(i) + ".jpg";
  }
  QToolButton* Panel() { return Main().StatusPanel2; }

  TFormMain::SaveFilePickerFn saved_picker_ = TFormMain::SaveFilePicker;
};

TEST_F(RunDisplay, BothListsShowTheirRowsAllThroughALongRun) {
  // Rows arrive in thousands between two pumps, as in a run over a large tree;
  // after every pump the first rows are drawn, in both lists.
  Monitor().FoundCleared();
  Monitor().ClearLog();
  int row = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 5000; ++i, ++row) {
      AddFound("C:\\Data\\" + std::to_string(row) + ".jpg");
      Monitor().AddLog(Line(row) + " :コピーOK");
    }
    Pump();
    EXPECT_EQ(TopRow(Main().ListBox1), "C:\\Data\\0.jpg");
    EXPECT_FALSE(TopRow(Main().ListBox2).isEmpty());
  }
}

TEST_F(RunDisplay, RowsAreAsHighAsALineOfTheirFontAndNeverElided) {
  const std::string deep = "E:\\Out\\ImageDir\\CDrive\\旅行_1\\" + std::string(150, 'x') +
                           "\\予定表_02521.pdf :コピーOK";
  Monitor().AddLog(deep);
  AddFound("C:\\旅行_1\\予定表_02521.pdf");
  Flush();
  QApplication::processEvents();
  for (ui::StringListBox* list : {Main().ListBox1, Main().ListBox2}) {
    SCOPED_TRACE(list->objectName().toStdString());
    const int line = QFontMetrics(list->font()).height();
    EXPECT_EQ(list->sizeHintForRow(0), std::max(12, line));
    EXPECT_GE(list->visualRect(list->model()->index(0, 0)).height(), line);
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
  }
  // The long line scrolls sideways instead, and its tooltip is the whole line.
  ui::StringListBox* log = Main().ListBox2;
  EXPECT_GT(log->horizontalScrollBar()->maximum(), 0);
  const QModelIndex first = log->model()->index(0, 0);
  EXPECT_GE(log->visualRect(first).width(),
            QFontMetrics(log->font()).horizontalAdvance(QString::fromStdString(deep)));
  EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), QString::fromStdString(deep));
}

TEST_F(RunDisplay, TheLogFollowsItsNewestLineUntilTheUserScrollsAway) {
  ui::StringListBox* log = Main().ListBox2;
  auto newest_in_view = [&] {
    const QRect last = log->visualRect(log->model()->index(log->model()->rowCount() - 1, 0));
    return log->viewport()->rect().intersects(last);
  };
  int row = 0;
  auto add = [&](int count) {
    for (int i = 0; i < count; ++i) Monitor().AddLog(Line(row++) + " :コピーOK");
    Pump();
  };
  for (int round = 0; round < 5; ++round) {
    add(300);
    EXPECT_TRUE(newest_in_view()) << round;
  }
  // Scrolled up by the user: the view stays where the user put it.
  log->verticalScrollBar()->setValue(10);
  add(300);
  EXPECT_EQ(log->verticalScrollBar()->value(), 10);
  EXPECT_FALSE(newest_in_view());
  // Back at the end, it follows again.
  log->scrollToBottom();
  add(300);
  EXPECT_TRUE(newest_in_view());
  // The found list stays at its top.
  for (int i = 0; i < 500; ++i) AddFound("C:\\Data\\" + std::to_string(i) + ".jpg");
  Pump();
  EXPECT_EQ(Main().ListBox1->verticalScrollBar()->value(), 0);
}

TEST_F(RunDisplay, ALongStatusIsCutInTheMiddleOfThePath) {
  const std::string status =
      "12/120240  C:\\My Documents\\" + std::string(120, 'a') + "\\trip.JPG コピー中";
  Monitor().ShowStatus(status);
  Monitor().Flush();
  QApplication::processEvents();
  EXPECT_EQ(Status(), QString::fromStdString(status));
  const QString shown = Main().StatusPanel->ShownText();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("…"))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("12/120240  C:\\My")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QString::fromUtf8("trip.JPG コピー中"))) << shown.toStdString();
  EXPECT_EQ(Main().StatusPanel->toolTip(), QString::fromStdString(status));
  // A text that fits is shown whole.
  Monitor().ShowStatus("コピー終了!!");
  Monitor().Flush();
  EXPECT_EQ(Main().StatusPanel->ShownText(), QString::fromUtf8("コピー終了!!"));
}

TEST_F(RunDisplay, RowsCanBeSelectedCopiedAndTheLogSaved) {
  for (int i = 0; i < 5; ++i) Monitor().AddLog(Line(i) + " :コピーOK");
  Monitor().Flush();
  ui::StringListBox* log = Main().ListBox2;
  EXPECT_EQ(log->selectionMode(), QAbstractItemView::ExtendedSelection);
  log->setFocus();
  QTest::mouseClick(log->viewport(), Qt::LeftButton, {},
                    log->visualRect(log->model()->index(1, 0)).center());
  QTest::mouseClick(log->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    log->visualRect(log->model()->index(3, 0)).center());
  QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QString::fromStdString(Line(1) + " :コピーOK\n" + Line(2) + " :コピーOK\n" + Line(3) +
                                   " :コピーOK\n"));
  QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(log->SelectedText().count(u'\n'), 5);

  // "ログを保存…" writes every line, in the system's code page; cancelling writes nothing.
  const std::string saved = box_.Host("C:\\ログ.txt");
  TFormMain::SaveFilePicker = [&](QWidget*) { return QString::fromStdString(saved); };
  Main().SaveLogClick();
  std::string expected;
  for (int i = 0; i < 5; ++i) expected += Line(i) + " :コピーOK\n";
  EXPECT_EQ(box_.ReadFile("C:\\ログ.txt"), expected);
  TFormMain::SaveFilePicker = [](QWidget*) { return QString(); };
  Main().SaveLogClick();
  // A file that cannot be written is named in the error display.
  box_.MakeDir("C:\\Folder.txt");
  TFormMain::SaveFilePicker = [&](QWidget*) {
    return QString::fromStdString(box_.Host("C:\\Folder.txt"));
  };
  ui::Guard(Main().ListBox2->on_save);
  EXPECT_EQ(box_.ReadFile("C:\\ログ.txt"), expected);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0], QString::fromStdString(box_.Host("C:\\Folder.txt") +
                                               " に書き込めません: ディレクトリです."));
}

TEST_F(RunDisplay, AFailedCopyIsMarkedCountedAndReachedFromTheStatusBar) {
  // Three pictures; a folder stands where the second one's copy should go.
  box_.WriteFile("C:\\Data\\a.jpg", "a");
  box_.WriteFile("C:\\Data\\b.jpg", "b");
  box_.WriteFile("C:\\Data\\c.jpg", "c");
  box_.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg");
  program_.reset();
  StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=2\n");
  EXPECT_TRUE(Panel()->isHidden());
  Main().R2->trigger();

  // The status stays the documented one; the summary with its failure shows beside it.
  EXPECT_EQ(Status(), QString::fromUtf8("コピー終了!!"));
  EXPECT_FALSE(Panel()->isHidden());
  EXPECT_TRUE(Panel()->text().startsWith(QString::fromUtf8("コピー 2、最新のまま 0、")))
      << Panel()->text().toStdString();
  EXPECT_FALSE(Panel()->icon().isNull());
  ui::StringListBox* log = Main().ListBox2;
  ASSERT_EQ(log->model()->rowCount(), 3);
  int failed_row = -1;
  for (int row = 0; row < 3; ++row) {
    const QModelIndex index = log->model()->index(row, 0);
    const bool failed = index.data().toString().endsWith(QString::fromUtf8(" :コピー失敗!!"));
    EXPECT_EQ(!index.data(Qt::DecorationRole).isNull(), failed) << row;
    EXPECT_EQ(index.data(Qt::ForegroundRole).isValid(), failed) << row;
    if (failed) failed_row = row;
  }
  ASSERT_GE(failed_row, 0);
  EXPECT_EQ(log->model()->index(failed_row, 0).data().toString(),
            QString::fromUtf8("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg :コピー失敗!!"));

  // A click on the panel takes the log to the failed line.
  QTest::mouseClick(Panel(), Qt::LeftButton);
  EXPECT_EQ(log->currentIndex().row(), failed_row);
  EXPECT_TRUE(log->selectionModel()->isRowSelected(failed_row, QModelIndex()));

  // The next run without failures shows its summary without a warning.
  std::filesystem::remove(box_.Host("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg"));
  Main().R2->trigger();
  EXPECT_TRUE(Panel()->icon().isNull());
  EXPECT_FALSE(Panel()->isEnabled());
  EXPECT_EQ(Main().Monitor().Log().FailureCount(), 0u);
}

TEST_F(RunDisplay, FailureReasonsReachTheLineAndThePanel) {
  using Failure = RunMonitor::Failure;
  Monitor().ClearLog();
  Monitor().AddLog(Line(0) + " :コピーOK");
  Monitor().AddLog(Line(1) + " :コピー失敗!!");
  Monitor().ReportFailure(Failure::kCopy, Line(1), "Permission denied");
  Monitor().AddLog(Line(2) + " :コピーOK");
  Monitor().AddLog(Line(3) + " :コピー失敗!!");
  Monitor().ReportFailure(Failure::kCopy, Line(3), "No space left on device");
  Monitor().ReportFailure(Failure::kUnreadableFolder, "C:\\Locked", "Permission denied");
  Pump();

  const QAbstractItemModel* rows = Main().ListBox2->model();
  EXPECT_EQ(rows->index(1, 0).data(Qt::ToolTipRole).toString(),
            QString::fromStdString(Line(1) + " :コピー失敗!!\nPermission denied"));
  EXPECT_EQ(rows->index(3, 0).data(Qt::ToolTipRole).toString(),
            QString::fromStdString(Line(3) + " :コピー失敗!!\nNo space left on device"));
  EXPECT_EQ(rows->index(2, 0).data(Qt::ToolTipRole).toString(),
            QString::fromStdString(Line(2) + " :コピーOK"));
  // The unreadable folder has no line: it counts, and its reason is the panel's.
  EXPECT_EQ(Panel()->text(), QString::fromUtf8("失敗 3 件"));
  EXPECT_TRUE(Panel()->toolTip().contains("C:\\Locked: Permission denied"));

  // Each click goes on to the next failed line, and round again.
  std::vector<int> visited;
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(Panel(), Qt::LeftButton);
    visited.push_back(Main().ListBox2->currentIndex().row());
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 3, 1}));

  // A new run starts with no failures.
  Monitor().ClearLog();
  Pump();
  EXPECT_TRUE(Panel()->isHidden());
}

}  // namespace
}  // namespace pikorem::testing
