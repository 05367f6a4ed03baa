// The main window's run monitor: binds the engine's reports to the window's
// controls. The engine calls it for every scanned entry, so the calls only
// store what they are told; pending window messages are handled at most once
// per pump interval, and the controls brought up to date at most once per
// display interval, since repainting them is what costs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_monitor.h"
#include "win32/controls.h"

namespace pikorem::win32 {

// The rows of the found list or the result log: the run's own list, which the
// window's virtual list displays.
class RowList : public VirtualList::Source {
 public:
  void Clear();
  void Append(std::string row);
  // Marks the newest row as failed, with its reason; false when there is none.
  bool MarkLastFailed(std::string reason);
  const std::vector<std::size_t>& failed_rows() const { return failed_; }

  std::size_t Count() const override { return rows_.size(); }
  const std::string& Row(std::size_t index) const override { return rows_[index]; }
  bool IsFailed(std::size_t index) const override;
  std::string ReasonOf(std::size_t index) const override;
  long long WidestRow() const override { return widest_; }

 private:
  std::vector<std::string> rows_;
  std::vector<std::size_t> failed_;   // ascending
  std::vector<std::string> reasons_;  // one per failed row
  long long widest_ = -1;
};

struct MonitorControls {
  StatusBar* status = nullptr;  // panel 0: status; panel 1: failures or the wait to close
  VirtualList* found = nullptr;
  VirtualList* log = nullptr;
  ProgressBar* progress = nullptr;
  Label* extensions = nullptr;
  FlatButton* start = nullptr;
  FlatButton* parameters = nullptr;
  FlatButton* stop = nullptr;
};

class MainMonitor : public RunMonitor {
 public:
  explicit MainMonitor(const MonitorControls& controls);

  void ShowStatus(const std::string& text) override;
  void PumpMessages() override;
  bool StopFlag() const override { return stop_flag_; }
  void SetStopFlag(bool value) override { stop_flag_ = value; }
  void FoundCleared() override;
  void FoundAdded(const std::string& path) override;
  void ClearLog() override;
  void AddLog(const std::string& line) override { log_.Append(line); }
  void ReportFailure(Failure kind, const std::string& path, const std::string& reason) override;
  void SetProgressMax(int value) override;
  void SetProgressMin(int value) override;
  void SetProgressPosition(int value) override;
  void StepProgress() override;
  void ShowExtensions(const std::string& text) override;
  void ResetCursor() override;
  void SetCommandState(bool start, bool parameters, bool stop) override;
  void FocusFoundList() override;

  // Brings the controls up to date with what the engine has reported.
  void Flush();

  const RowList& found() const { return found_; }
  const RowList& log() const { return log_; }
  const std::string& status() const { return status_; }
  // Failures of the run so far: failed log lines and failures without a line.
  std::size_t FailureCount() const { return log_.failed_rows().size() + unlisted_.size(); }
  const std::vector<std::string>& UnlistedFailures() const { return unlisted_; }
  // The second panel says that the program ends when the run is over.
  void ShowClosing();

  // The least time between two rounds of message handling, in milliseconds;
  // 0 handles messages at every call.
  void set_pump_interval(int ms) { pump_interval_ms_ = ms; }
  void set_display_interval(int ms) { display_interval_ms_ = ms; }
  // The longest time between two rounds of message handling during the runs
  // so far (the window's responsiveness), in milliseconds.
  double LongestPause() const { return longest_pause_ms_; }

 private:
  void UpdateSecondPanel();
  double Now() const;  // milliseconds

  MonitorControls c_;
  RowList found_;
  RowList log_;
  bool stop_flag_ = false;
  std::string status_;
  bool status_dirty_ = false;
  int progress_min_ = 0;
  int progress_max_ = 100;
  int progress_pos_ = 0;
  bool progress_dirty_ = false;
  std::vector<std::string> unlisted_;
  std::size_t failures_shown_ = 0;
  bool second_shown_ = false;
  bool closing_ = false;
  double ticks_per_ms_ = 1;
  double last_pump_ = 0;
  double last_display_ = 0;
  double longest_pause_ms_ = 0;
  int pump_interval_ms_ = 10;
  int display_interval_ms_ = 100;
};

}  // namespace pikorem::win32
