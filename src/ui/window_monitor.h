// The main window's run monitor: binds the engine's reports to the window's
// controls. The engine calls it for every scanned entry, so the calls only
// store what they are told. Pending window events are handled at most once per
// pump interval (often enough for the stop command and for moving the window);
// the lists, the status and the progress bar are brought up to date at most once
// per display interval, since repainting them is what costs.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <string>
#include <vector>

#include "engine/run_monitor.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace pikorem::ui {

class ElidedLabel;
class StringListBox;

struct MonitorControls {
  ElidedLabel* status = nullptr;   // the status bar's first panel
  QToolButton* second = nullptr;   // its second panel: failures, or the wait to close
  StringListBox* found = nullptr;  // ListBox1
  StringListBox* log = nullptr;    // ListBox2
  QProgressBar* progress = nullptr;
  QLabel* extensions = nullptr;  // DisplayLabel
  QToolButton* start = nullptr;
  QToolButton* parameters = nullptr;
  QToolButton* stop = nullptr;
};

class WindowMonitor : public RunMonitor {
 public:
  explicit WindowMonitor(const MonitorControls& controls);

  void ShowStatus(const std::string& text) override;
  void PumpMessages() override;
  bool StopFlag() const override { return stop_flag_; }
  void SetStopFlag(bool value) override { stop_flag_ = value; }
  void ClearFound() override;
  void AddFound(const std::string& path) override;
  std::size_t FoundCount() const override;
  std::string FoundAt(std::size_t index) const override;
  void ClearLog() override;
  void AddLog(const std::string& line) override;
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

  // Failures of the run so far: failed log lines and failures that have no
  // line (folders that could not be read).
  std::size_t FailureCount() const;
  // The failures without a log line, as "path: reason" texts.
  const std::vector<std::string>& UnlistedFailures() const { return unlisted_; }
  // The second panel says that the program ends when the run is over.
  void ShowClosing();

  // The least time between two rounds of event handling, in milliseconds;
  // 0 handles events at every call.
  void set_pump_interval(int ms) { pump_interval_ms_ = ms; }
  // The least time between two updates of the controls during a run.
  void set_display_interval(int ms) { display_interval_ms_ = ms; }

 private:
  MonitorControls c_;
  bool stop_flag_ = false;
  std::string status_;
  bool status_dirty_ = false;
  int progress_min_ = 0;
  int progress_max_ = 100;
  int progress_pos_ = 0;
  bool progress_dirty_ = false;
  std::vector<std::string> unlisted_;
  std::size_t failures_shown_ = 0;
  bool closing_ = false;
  QElapsedTimer since_pump_;
  QElapsedTimer since_display_;
  int pump_interval_ms_ = 10;
  int display_interval_ms_ = 100;

  void UpdateSecondPanel();
};

}  // namespace pikorem::ui
