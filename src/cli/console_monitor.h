// The run monitor of the console runner: result-log lines go to standard output
// as they are added (buffered, but never more than about a tenth of a second
// late, and a failed one at once, when the engine reports it), statuses to standard error (a
// one-line progress display on a terminal, one line per failure with its reason, and the final
// status at the end), and Ctrl+C / SIGTERM become the stop flag. Control characters in what is
// written are escaped (escape.h), so each is one line.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/found_list.h"
#include "cli/output_flusher.h"
#include "engine/run_monitor.h"

namespace pikorem::cli {

class ConsoleMonitor : public RunMonitor {
 public:
  // `show_progress`: draw the progress line on `err` (a terminal).
  ConsoleMonitor(FoundList& found, std::FILE* out, std::FILE* err, bool show_progress);

  void ShowStatus(const std::string& text) override;
  void PumpMessages() override;
  bool StopFlag() const override;
  void SetStopFlag(bool value) override { stop_ = value; }

  void FoundCleared() override { found_.Clear(); }
  void FoundAdded(const std::string& path) override { found_.Add(path); }

  void ClearLog() override {}
  void AddLog(const std::string& line) override;

  // Flushes the result lines (a failed copy's is the last), then one line on
  // standard error: a short lead, the path and the system's reason. The
  // engine counts the failures (BackupEngine::FailedCopies).
  void ReportFailure(Failure kind, const std::string& path, const std::string& reason) override;
  // Kept for the end: the summary line comes right before the final status.
  void ShowSummary(const RunSummary& summary) override;
  // Nobody to ask: the answer is the command line's (--no-space-check).
  bool ConfirmShortSpace(const std::string&, std::uint64_t, std::uint64_t) override {
    return copy_when_short_;
  }
  void set_copy_when_short(bool copy) { copy_when_short_ = copy; }

  void SetProgressMax(int value) override;
  void SetProgressMin(int) override {}
  void SetProgressPosition(int value) override;
  void StepProgress() override { ++position_; }

  void ShowExtensions(const std::string&) override {}
  void ResetCursor() override {}
  void SetCommandState(bool, bool, bool) override {}

  // Called before a line goes to standard output: when that is the terminal
  // the progress line is on, the progress line makes way for it.
  void BeforeOutput() {
    if (out_is_terminal_) ClearProgressLine();
  }
  // Called after a line went to standard output other than through AddLog
  // (a dry run's found entries): it is flushed in time like a result line.
  void AfterOutput();
  void ClearProgressLine();
  // Clears the progress line and writes the summary (when the copy phase told
  // one) and the last status, each on a line of its own.
  void ShowFinalStatus();

  // Writes what standard output holds in its buffer.
  void FlushOutput();

  const std::string& status() const { return status_; }
  // Whether the stop flag was set when the last status was shown: the engine
  // chooses its final status by that flag, so the exit status agrees with the
  // final status even when a signal comes in just after it.
  bool StoppedAtLastStatus() const { return stopped_at_status_; }

 private:
  using Clock = std::chrono::steady_clock;

  void RedrawWhenDue();
  void Redraw(Clock::time_point now);

  FoundList& found_;
  std::FILE* out_;
  std::FILE* err_;
  const bool show_progress_;
  const bool out_is_terminal_;
  // Null when standard output is a terminal: a line there is shown at once.
  std::unique_ptr<OutputFlusher> flusher_;
  bool stop_ = false;
  bool stopped_at_status_ = false;
  std::string status_;
  std::string summary_;  // the summary line, once told

  bool copying_ = false;
  long long maximum_ = 0;
  long long position_ = 0;
  Clock::time_point copy_start_{};

  std::uint32_t pumps_ = 0;
  Clock::time_point last_draw_{};
  std::size_t drawn_columns_ = 0;  // width of the line on screen; 0 when none
  std::string line_;               // reused for drawing and writing
  std::string shown_status_;       // the status with its control characters escaped
  bool copy_when_short_ = false;
};

}  // namespace pikorem::cli
