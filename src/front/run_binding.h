// The run monitor of a main window: what the engine reports is stored here,
// and the window (RunView) is brought up to date with it at a pace it can
// draw. The engine calls the monitor for every scanned entry, so each call
// only stores what it is told. Pending window events are handled at most once
// per pump interval (often enough for the stop command and for moving the
// window); the lists, the status, the second panel and the progress bar are
// brought up to date at most once per display interval, since drawing is what
// costs.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/path_list.h"
#include "engine/run_monitor.h"
#include "front/list_rows.h"
#include "front/result_log.h"
#include "front/second_panel.h"

namespace pikorem::front {

class RunView;

class RunBinding : public RunMonitor {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RunBinding(RunView& view);

  // The run's found list, which the window shows (the engine's own).
  void set_found(const PathList* found);

  // --- RunMonitor
  void ShowStatus(const std::string& text) override;
  void PumpMessages() override;
  bool StopFlag() const override { return stop_flag_; }
  void SetStopFlag(bool value) override { stop_flag_ = value; }
  void FoundCleared() override;
  void FoundAdded(const std::string& path) override;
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
  // The summary goes to the second panel and to the end of the saved log.
  void ShowSummary(const RunSummary& summary) override;

  // Brings the window up to date with what the engine has reported.
  void Flush();

  // The rows the window shows by index. A window shows as many as it was told
  // (ShowFoundRows, ShowLogRows); size() may already count more.
  const ListRows& FoundRows() const { return found_rows_; }
  const ResultLog& Log() const { return log_; }
  // The failed log line after row `current` among the lines shown, wrapping
  // to the first; none when no shown line failed.
  std::optional<std::size_t> NextFailure(std::optional<std::size_t> current) const;

  // The program ends when the run is over: the second panel says so.
  void ShowClosing();

  // A start was refused for `reason`: the status says why, and the lists,
  // the progress bar and the second panel of the run before are emptied, so
  // that nothing on screen passes for the refused run's results.
  void ShowRefusal(const std::string& reason);
  bool closing() const { return closing_; }

  const std::string& status() const { return status_; }
  const SecondPanel& second_panel() const { return panel_; }
  struct Commands {
    bool start = true, parameters = true, stop = false;
  };
  const Commands& commands() const { return commands_; }
  // How many times a run has begun (the stop command enabled by the engine):
  // a start whose error comes before it was refused, not a run that failed.
  std::size_t runs_begun() const { return runs_begun_; }

  // The least time between two rounds of event handling; zero handles events
  // at every call.
  void set_pump_interval(Clock::duration interval) { pump_interval_ = interval; }
  // The least time between two updates of the window during a run.
  void set_display_interval(Clock::duration interval) { display_interval_ = interval; }

 private:
  class FoundRowsOf : public ListRows {
   public:
    const PathList* found = nullptr;
    std::size_t size() const override { return found ? found->size() : 0; }
    std::string_view Row(std::size_t index) const override { return (*found)[index]; }
  };

  void UpdateSecondPanel();

  RunView& view_;
  FoundRowsOf found_rows_;
  ResultLog log_;
  std::size_t found_shown_ = 0;
  std::size_t log_shown_ = 0;
  bool stop_flag_ = false;
  std::string status_;
  bool status_dirty_ = false;
  int progress_min_ = 0;
  int progress_max_ = 100;
  int progress_pos_ = 0;
  bool progress_dirty_ = false;
  bool closing_ = false;
  SecondPanel panel_;
  Commands commands_;
  std::size_t runs_begun_ = 0;
  Clock::time_point last_pump_;
  Clock::time_point last_display_;
  Clock::duration pump_interval_ = std::chrono::milliseconds(10);
  Clock::duration display_interval_ = std::chrono::milliseconds(100);
};

}  // namespace pikorem::front
