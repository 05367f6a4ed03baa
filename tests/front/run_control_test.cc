// The main window's run commands and what the window is told during a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sys_text.h"
#include "front/front_fixture.h"
#include "front/log_text.h"

namespace pikorem::testing {
namespace {

using Kind = front::SecondPanel::Kind;

const char kPictures[] = "[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=3\n";

class RunControlTest : public FrontTest {
 protected:
  // Four pictures; folders stand where the copies of b and d should go.
  void ArrangeTwoFailures() {
    for (const char* name : {"a", "b", "c", "d"}) {
      box.WriteFile(std::string("C:\\Data\\") + name + ".jpg", name);
    }
    box.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg");
    box.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\d.jpg");
    LoadWith(kPictures);
  }
  std::vector<std::size_t> FailedRows() {
    std::vector<std::size_t> rows;
    const front::ListRows& log = control.Binding().Log();
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (std::string(log.Row(i)).ends_with(Sys(" :コピー失敗!!"))) rows.push_back(i);
    }
    return rows;
  }
};

TEST_F(RunControlTest, ARunWithFailuresMarksCountsAndLeadsToThem) {
  ArrangeTwoFailures();
  ASSERT_TRUE(control.Start());

  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  EXPECT_EQ(view.found_rows, 4u);
  EXPECT_EQ(view.log_rows, 4u);
  EXPECT_EQ(control.Binding().FoundRows().size(), 4u);
  EXPECT_EQ(view.extensions, ".jpg,.jpeg,.gif,.bmp,.tif");
  EXPECT_EQ((std::vector<bool>{view.start, view.parameters, view.stop}),
            (std::vector<bool>{true, true, false}));
  EXPECT_EQ(view.progress_max, 4);
  EXPECT_EQ(view.progress_position, 4);

  // Marked with the system's reason, counted in the second panel.
  const front::ResultLog& log = control.Binding().Log();
  const std::vector<std::size_t> failed = FailedRows();
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(log.failed_rows(), failed);
  for (std::size_t row = 0; row < log.size(); ++row) {
    const bool marked = row == failed[0] || row == failed[1];
    EXPECT_EQ(log.Failed(row), marked) << row;
    EXPECT_EQ(log.Reason(row).empty(), !marked) << row;
  }
  // After the run the panel holds its summary, which leads to the failures too.
  EXPECT_EQ(view.panel.kind, Kind::kSummary);
  EXPECT_TRUE(view.panel.text.starts_with(Sys("コピー 2、"))) << view.panel.text;
  EXPECT_NE(view.panel.text.find(Sys("失敗 2")), std::string::npos) << view.panel.text;
  EXPECT_TRUE(view.panel.warns);
  EXPECT_TRUE(view.panel.enabled);

  // "Next failure": from the top, then the one after the current row, round again.
  const front::RunBinding& binding = control.Binding();
  EXPECT_EQ(binding.NextFailure(std::nullopt), failed[0]);
  EXPECT_EQ(binding.NextFailure(failed[0]), failed[1]);
  EXPECT_EQ(binding.NextFailure(failed[1]), failed[0]);
  EXPECT_EQ(binding.NextFailure(0), failed[0] == 0 ? failed[1] : failed[0]);

  // The saved log carries the reasons after a tab.
  const std::string text = front::LogFileText(log, "\n");
  EXPECT_NE(
      text.find(std::string(log.Row(failed[0])) + "\t" + std::string(log.Reason(failed[0])) + "\n"),
      std::string::npos);

  // A run without failures forgets the marks: its summary warns of nothing.
  std::filesystem::remove(box.Host("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg"));
  std::filesystem::remove(box.Host("E:\\Out\\ImageDir\\CDrive\\Data\\d.jpg"));
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(view.panel.kind, Kind::kSummary);
  EXPECT_FALSE(view.panel.warns);
  EXPECT_FALSE(view.panel.enabled);
  EXPECT_EQ(log.FailureCount(), 0u);
  EXPECT_EQ(binding.NextFailure(std::nullopt), std::nullopt);
}

TEST_F(RunControlTest, ASelectedFailedLineShowsItsReasonInTheStatus) {
  ArrangeTwoFailures();
  ASSERT_TRUE(control.Start());
  const std::vector<std::size_t> failed = FailedRows();
  ASSERT_EQ(failed.size(), 2u);
  const std::size_t ok_row = failed[0] == 0 ? (failed[1] == 1 ? 2 : 1) : 0;
  front::RunBinding& binding = control.Binding();
  binding.SelectLogRow(failed[0]);
  EXPECT_EQ(view.status, std::string(binding.Log().Reason(failed[0])));
  EXPECT_FALSE(view.status.empty());
  binding.SelectLogRow(ok_row);
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  binding.SelectLogRow(failed[1]);
  binding.SelectLogRow(std::nullopt);
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
}

TEST_F(RunControlTest, TheListsAreEmptiedAtOnceAndFilledInBatches) {
  ArrangeTwoFailures();
  ASSERT_TRUE(control.Start());
  view.calls.clear();
  // The second run's first report of each list is its emptying, before any pump.
  ASSERT_TRUE(control.Start());
  const auto first_of = [&](const std::string& prefix) {
    for (std::size_t i = 0; i < view.calls.size(); ++i) {
      if (view.calls[i].starts_with(prefix)) return i;
    }
    return view.calls.size();
  };
  EXPECT_EQ(view.calls[first_of("ShowFoundRows")], "ShowFoundRows:0");
  EXPECT_EQ(view.calls[first_of("ShowLogRows")], "ShowLogRows:0");
  EXPECT_LT(first_of("ShowFoundRows"), first_of("HandlePendingEvents"));
  EXPECT_EQ(view.found_rows, 4u);
  EXPECT_EQ(view.log_rows, 4u);
}

TEST_F(RunControlTest, ASecondStartInsideARunIsRefused) {
  ArrangeTwoFailures();
  int refused = 0;
  view.on_events = [&] {
    if (!control.Running()) return;
    const std::size_t found = control.Engine().Found().size();
    EXPECT_FALSE(control.Start());
    EXPECT_EQ(control.Engine().Found().size(), found);
    EXPECT_TRUE(control.Running());
    ++refused;
  };
  ASSERT_TRUE(control.Start());
  EXPECT_GT(refused, 0);
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  EXPECT_EQ(view.log_rows, 4u);
  EXPECT_EQ(box.ReadFile("E:\\Out\\ImageDir\\CDrive\\Data\\c.jpg"), "c");
}

TEST_F(RunControlTest, StopEndsTheRunAtItsNextTest) {
  ArrangeTwoFailures();
  view.on_events = [&] {
    if (view.stop) control.Stop();
  };
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(view.status, Sys("中止しました!!"));
  EXPECT_EQ(view.log_rows, 0u);
  EXPECT_FALSE(box.Exists("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg"));
  EXPECT_TRUE(view.start);
  EXPECT_FALSE(view.stop);
  // Stopping while idle changes nothing visible; the next run clears the flag.
  view.on_events = nullptr;
  control.Stop();
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
}

TEST_F(RunControlTest, ACloseDuringARunEndsTheProgramWhenTheRunIsOver) {
  ArrangeTwoFailures();
  bool asked = false;
  view.on_events = [&] {
    if (asked || !control.Running()) return;
    asked = true;
    EXPECT_FALSE(control.RequestClose());
    EXPECT_TRUE(control.CloseRequested());
    // A dialog opened from now on closes at once.
    EXPECT_FALSE(control.MayOpenDialog());
    EXPECT_EQ(view.closed, 0);
  };
  ASSERT_TRUE(control.Start());
  EXPECT_TRUE(asked);
  // The run went on to its end, then the window closed.
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  EXPECT_EQ(view.log_rows, 4u);
  EXPECT_EQ(view.closed, 1);
  // What the wait is for, and how to end it sooner.
  EXPECT_EQ(view.panel.kind, Kind::kClosing);
  EXPECT_EQ(view.panel.text, Sys("実行後に終了します（「実行を中止する」で今すぐ終了）"));
  EXPECT_FALSE(view.panel.enabled);
}

TEST_F(RunControlTest, ACloseWhileIdleClosesAtOnce) {
  LoadWith(kPictures);
  EXPECT_TRUE(control.MayOpenDialog());
  EXPECT_TRUE(control.RequestClose());
  EXPECT_FALSE(control.CloseRequested());
  EXPECT_EQ(view.closed, 0);
}

TEST_F(RunControlTest, TheJobsAreReadBeforeEachRun) {
  box.MakeDir("E:\\Out");
  LoadWith(kPictures);
  for (const char* jobs : {"1", "3"}) {
    box.fs().WriteProfileString(box.SettingsFile(), "Engine", "Jobs", jobs);
    ASSERT_TRUE(control.Start());
    EXPECT_EQ(control.Engine().jobs(), std::stoi(jobs));
  }
}

TEST_F(RunControlTest, ShownClearsTheDisplayAndTheStopFlag) {
  control.Stop();
  LoadWith(kPictures);
  EXPECT_EQ(view.extensions, "");
  EXPECT_EQ((std::vector<bool>{view.start, view.parameters, view.stop}),
            (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(control.Binding().StopFlag());
}

TEST_F(RunControlTest, WhatARunDidNotHandOverIsDrawnAtItsEnd) {
  ArrangeTwoFailures();
  // A run that hands nothing over before its end still leaves the window whole.
  control.Binding().set_pump_interval(std::chrono::hours(1));
  control.Binding().set_display_interval(std::chrono::hours(1));
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  EXPECT_EQ(view.found_rows, 4u);
  EXPECT_EQ(view.log_rows, 4u);
  EXPECT_EQ(view.panel.kind, Kind::kSummary);
  EXPECT_FALSE(view.stop);

  // Stepped, the window handles its events at every pump of the run.
  control.Binding().set_pump_interval(std::chrono::milliseconds(0));
  view.calls.clear();
  ASSERT_TRUE(control.Start());
  EXPECT_GT(view.CountOf("HandlePendingEvents"), 4u);
}

}  // namespace
}  // namespace pikorem::testing
