// The console monitor on its own, with standard output a pipe as it is for a
// run started by a scheduler or piped into another program.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli/console_monitor.h"
#include "cli/found_list.h"
#include "engine/run_summary.h"

namespace pikorem::cli {
namespace {

// A pipe whose write end is a fully buffered stdio stream.
class PipeStream {
 public:
  PipeStream() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    read_fd_ = fds[0];
    fcntl(read_fd_, F_SETFL, O_NONBLOCK);
    stream_ = fdopen(fds[1], "w");
    std::setvbuf(stream_, nullptr, _IOFBF, 1 << 16);
  }
  ~PipeStream() {
    std::fclose(stream_);
    close(read_fd_);
  }
  std::FILE* stream() const { return stream_; }

  // What has reached the pipe by now, without waiting for more.
  const std::string& Arrived() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(read_fd_, buffer, sizeof buffer)) > 0) {
      arrived_.append(buffer, static_cast<std::size_t>(n));
    }
    return arrived_;
  }

  // Waits until `text` has arrived; gives up after 10 s only so that a fault
  // fails the test instead of hanging it.
  bool WaitFor(const std::string& text) {
    for (int round = 0; round < 100; ++round) {
      if (Arrived().find(text) != std::string::npos) return true;
      pollfd ready{read_fd_, POLLIN, 0};
      poll(&ready, 1, 100);
    }
    return Arrived().find(text) != std::string::npos;
  }

 private:
  int read_fd_ = -1;
  std::FILE* stream_ = nullptr;
  std::string arrived_;
};

class CliMonitor : public ::testing::Test {
 protected:
  CountedFoundList found_;
  PipeStream out_;
  PipeStream err_;
};

TEST_F(CliMonitor, ResultLineArrivesWithoutAnyFurtherCall) {
  // The engine may spend minutes in one copy after adding a line: the line
  // must not wait in the buffer for the next call.
  ConsoleMonitor monitor(found_, out_.stream(), err_.stream(), false);
  monitor.AddLog("E:\\B\\a.jpg :コピーOK");
  monitor.AddLog("E:\\B\\b.jpg :コピーOK");
  EXPECT_TRUE(out_.WaitFor("E:\\B\\a.jpg :コピーOK\nE:\\B\\b.jpg :コピーOK\n")) << out_.Arrived();
  EXPECT_EQ(err_.Arrived(), "");
}

TEST_F(CliMonitor, FailedLineAndItsReasonAreOutAtOnce) {
  ConsoleMonitor monitor(found_, out_.stream(), err_.stream(), false);
  monitor.AddLog("E:\\B\\a.jpg :コピーOK");
  // The engine reports a failed copy right after its line.
  monitor.AddLog("E:\\B\\b.jpg :コピー失敗!!");
  monitor.ReportFailure(RunMonitor::Failure::kCopy, "E:\\B\\b.jpg", "No space left on device");
  // Both in their pipes when the call returns, with every line before them.
  EXPECT_EQ(out_.Arrived(), "E:\\B\\a.jpg :コピーOK\nE:\\B\\b.jpg :コピー失敗!!\n");
  EXPECT_EQ(err_.Arrived(), "コピー失敗: E:\\B\\b.jpg: No space left on device\n");
  monitor.ReportFailure(RunMonitor::Failure::kUnreadableFolder, "C:\\Photos\\private",
                        "Permission denied\r\n");  // a line end of the system's is dropped
  EXPECT_EQ(err_.Arrived(),
            "コピー失敗: E:\\B\\b.jpg: No space left on device\n"
            "フォルダを読めません: C:\\Photos\\private: Permission denied\n");
  monitor.ReportFailure(RunMonitor::Failure::kUnclearedFolder, "E:\\B\\ImageDir",
                        "Too many open files");
  EXPECT_TRUE(err_.Arrived().ends_with(
      "\n一時ファイルを片付けられません: E:\\B\\ImageDir: Too many open files\n"))
      << err_.Arrived();
  // A missing source folder has no reason beside its lead.
  monitor.ReportFailure(RunMonitor::Failure::kMissingSource, "C:\\nothere", "");
  EXPECT_TRUE(err_.Arrived().ends_with("\n検索フォルダがありません: C:\\nothere\n"))
      << err_.Arrived();
}

TEST_F(CliMonitor, TheSummaryComesRightBeforeTheFinalStatus) {
  ConsoleMonitor monitor(found_, out_.stream(), err_.stream(), false);
  RunSummary summary;
  summary.copied = 3;
  summary.elapsed = std::chrono::milliseconds(1500);
  monitor.ShowStatus("コピー終了!!");
  monitor.ShowSummary(summary);
  monitor.ShowFinalStatus();
  EXPECT_EQ(err_.Arrived(), SummaryText(summary) + "\nコピー終了!!\n");
}

TEST_F(CliMonitor, ControlCharactersAreEscapedSoEachReportIsOneLine) {
  ConsoleMonitor monitor(found_, out_.stream(), err_.stream(), false);
  monitor.AddLog("E:\\B\\new\nline.jpg :コピー失敗!!");
  monitor.ReportFailure(RunMonitor::Failure::kCopy, "E:\\B\\new\nline.jpg", "bad\tname\x7f");
  monitor.AddLog("E:\\B\\tab\there\x01.jpg :コピーOK");
  monitor.ShowStatus("\x1b[2Jstatus");
  monitor.ShowFinalStatus();
  EXPECT_EQ(out_.Arrived(),
            "E:\\B\\new\\#012line.jpg :コピー失敗!!\n"
            "E:\\B\\tab\\#011here\\#001.jpg :コピーOK\n");
  EXPECT_EQ(err_.Arrived(),
            "コピー失敗: E:\\B\\new\\#012line.jpg: bad\\#011name\\#177\n"
            "\\#033[2Jstatus\n");
}

TEST_F(CliMonitor, FailureLineTakesTheProgressLinesPlace) {
  ConsoleMonitor monitor(found_, out_.stream(), err_.stream(), true);
  monitor.ShowStatus("Tree created:C:\\x");  // drawn at once: nothing was drawn before
  const std::string drawn = err_.Arrived();
  ASSERT_EQ(drawn.rfind("\r", 0), 0u) << drawn;
  monitor.ReportFailure(RunMonitor::Failure::kUnreadableFolder, "C:\\x\\y", "Permission denied");
  // The progress line is blanked and the cursor back at its start before the
  // failure line is written, which then stands on a line of its own.
  const std::string after = err_.Arrived().substr(drawn.size());
  const std::string line = "フォルダを読めません: C:\\x\\y: Permission denied\n";
  ASSERT_GT(after.size(), line.size() + 2) << after;
  EXPECT_EQ(after.substr(after.size() - line.size()), line);
  const std::string blank = after.substr(0, after.size() - line.size());
  EXPECT_EQ(blank.front(), '\r');
  EXPECT_EQ(blank.back(), '\r');
  EXPECT_EQ(blank.find_first_not_of(' ', 1), blank.size() - 1) << blank;
}

}  // namespace
}  // namespace pikorem::cli
