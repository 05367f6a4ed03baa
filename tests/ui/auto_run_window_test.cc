// --auto in the window: the saved settings run as the start command runs
// them, recorded as the schedule's; the window closes when nothing failed and
// stays on the first failed line otherwise.
#include <QApplication>

#include <cstdlib>

#include "history/run_history.h"
#include "ui/string_list.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

class AutoRunWindow : public WindowTest {
 protected:
  void StartBackup(const std::string& more = "") {
    box_.WriteFile("C:\\Data\\a.jpg", "aa");
    box_.WriteFile("C:\\Data\\b.jpg", "bb");
    box_.MakeDir("E:\\Out");
    StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=3\n" + more);
  }
  std::vector<RunRecord> Runs() {
    return RunHistory(box_.fs(), HistoryFolder(box_.fs(), box_.SettingsFile())).Read();
  }
};

TEST_F(AutoRunWindow, ClosesWhenNothingFailed) {
  StartBackup();
  Main().AutoRun();
  QApplication::processEvents();
  EXPECT_FALSE(Main().isVisible());
  EXPECT_EQ(box_.ReadFile("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg"), "bb");
  const std::vector<RunRecord> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].trigger, RunTrigger::kSchedule);
  EXPECT_EQ(runs[0].end, RunEnd::kDone);
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(AutoRunWindow, StaysOnTheFailureWhenACopyFailed) {
  // A folder stands where a copy should go.
  box_.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg");
  StartBackup();
  Main().AutoRun();
  QApplication::processEvents();
  EXPECT_TRUE(Main().isVisible());
  ASSERT_TRUE(Main().ListBox2->CurrentRow());
  EXPECT_TRUE(Main().ListBox2->SelectedText().contains("a.jpg"))
      << Main().ListBox2->SelectedText().toStdString();
  const std::vector<RunRecord> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].trigger, RunTrigger::kSchedule);
  EXPECT_EQ(runs[0].end, RunEnd::kFailed);
}

TEST_F(AutoRunWindow, StaysWithTheReasonWhenTheStartIsRefused) {
  // The saved destination is gone since the question was asked.
  StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Gone\n");
  Main().AutoRun();
  QApplication::processEvents();
  EXPECT_TRUE(Main().isVisible());
  EXPECT_EQ(errors_.size(), 1);
  const std::vector<RunRecord> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].end, RunEnd::kRefused);
}

// The notices of the runs' end. tests/ui/notify_bus_test.py runs each case
// with a stand-in notification service on a private session bus
// (PIKOREM_NOTIFY_BUS set) and checks what the service was sent.
class AutoRunNotice : public AutoRunWindow {
 protected:
  void SetUp() override {
    if (std::getenv("PIKOREM_NOTIFY_BUS") == nullptr) GTEST_SKIP() << "needs the stand-in service";
    AutoRunWindow::SetUp();
  }
};

TEST_F(AutoRunNotice, ASuccessIsToldByDefault) {
  StartBackup();
  Main().AutoRun();
  EXPECT_FALSE(Main().isVisible());
}

TEST_F(AutoRunNotice, ASuccessIsNotToldWhenTheSettingsSayNo) {
  StartBackup("[History]\nNotifySuccess=Off\n");
  Main().AutoRun();
  EXPECT_FALSE(Main().isVisible());
}

TEST_F(AutoRunNotice, AFailureIsToldWhateverTheSettings) {
  box_.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg");
  StartBackup("[History]\nNotifySuccess=Off\n");
  Main().AutoRun();
  EXPECT_TRUE(Main().isVisible());
}

TEST_F(AutoRunNotice, ARefusedStartIsTold) {
  StartWith("[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Gone\n");
  Main().AutoRun();
  EXPECT_EQ(errors_.size(), 1);
}

TEST_F(AutoRunNotice, ARunFromTheWindowTellsNothing) {
  box_.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg");
  StartBackup();
  Main().R2Click();
  EXPECT_EQ(Runs().size(), 1u);
}

}  // namespace
}  // namespace pikorem::testing
