// The run monitor of a main window, and the hand-over between the run and the
// window. The engine runs on a thread of its own (RunControl starts it); each
// of its calls is stored on that thread in a batch, and the batch is handed to
// the window's thread at most once per hand-over interval (the pump interval).
// The window's thread takes what was handed over (Deliver), keeps the rows and
// texts it shows, and draws them at most once per display interval, since
// drawing is what costs. Neither side waits for the other: the run only takes
// a lock to hand a batch over, the window only to take it. The stop flag is
// shared (atomic); the window's commands reach the run through it.
//
// A hand-over interval of zero steps the run with the window instead: at every
// pump the run hands over and waits until the window has drawn and handled its
// events (RunControl::Start does that), so a test can give commands at known
// points of a run. When no run thread is active (an engine called on the
// window's own thread, a test calling the monitor directly) a pump hands over
// and draws at once, and handles the window's events.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/path_list.h"
#include "engine/run_monitor.h"
#include "engine/run_summary.h"
#include "front/list_rows.h"
#include "front/result_log.h"
#include "front/second_panel.h"

namespace pikorem::front {

class RunView;

class RunBinding : public RunMonitor {
 public:
  using Clock = std::chrono::steady_clock;

  // Made on the window's thread, with the window it draws.
  explicit RunBinding(RunView& view);
  ~RunBinding() override;

  // --- RunMonitor: the run's thread (or the window's, when no run thread is active)
  void ShowStatus(const std::string& text) override;
  void PumpMessages() override;
  bool StopFlag() const override { return stop_flag_.load(std::memory_order_relaxed); }
  // The run clears the flag when it starts; a run started by RunControl had it
  // cleared before its thread began (BeginRun), so a stop given at once holds.
  void SetStopFlag(bool value) override;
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
  // Hands the question to the window and waits for the user's answer.
  bool ConfirmShortSpace(const std::string& destination, std::uint64_t needed,
                         std::uint64_t available) override;

  // --- The window's thread
  // Takes what the run has handed over and draws it, whatever the display
  // interval.
  void Flush();
  // Takes what the run has handed over; draws when the display interval has
  // passed; asks the user a question the run waits on. Does nothing when
  // called again from inside itself (from a question's message box).
  void Deliver();

  // The rows the window shows by index. A window shows as many as it was told
  // (ShowFoundRows, ShowLogRows); size() may already count more.
  const ListRows& FoundRows() const { return found_rows_; }
  const ResultLog& Log() const { return log_; }
  // The failed log line after row `current` among the lines shown, wrapping
  // to the first; none when no shown line failed.
  std::optional<std::size_t> NextFailure(std::optional<std::size_t> current) const;

  // The result log's current row is now `row`: a failed line's reason shows in
  // the status (front::SelectedRowStatus) until the status changes or another
  // row is current; the status comes back for other rows.
  void SelectLogRow(std::optional<std::size_t> row);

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

  // --- A run on a thread of its own (RunControl)
  // The window's thread, before the run's thread starts: clears the stop flag.
  void BeginRun();
  // The run's thread, when the run has returned or thrown: hands the rest over.
  void EndRun();
  // The window's thread: waits up to `wait` for something from the run (when
  // stepping, until it comes). True once the run has ended; what it handed
  // over before is then all there for Deliver.
  bool WaitForRun(Clock::duration wait);
  // The window's thread, after it has handled its events: a stepped run goes on.
  void Acknowledge();
  // The window's thread, once the run's thread is over.
  void FinishRun();
  // The window goes away during a run: the run stops at its next test and
  // nothing it waits on holds it any more.
  void Abandon();
  // The window's thread: the run waits at its next pump until ReleaseRun (the
  // parameters dialog, which changes what the run reads, is open meanwhile).
  void HoldRun();
  // Whether the run is waiting now (at a pump, or over), so that what it reads
  // may change.
  bool RunHeld();
  void ReleaseRun();

  // The least time between two hand-overs (and, without a run thread, between
  // two rounds of event handling); zero steps the run with the window.
  void set_pump_interval(Clock::duration interval) { pump_ticks_.store(interval.count()); }
  Clock::duration pump_interval() const { return Clock::duration(pump_ticks_.load()); }
  // The least time between two updates of the window during a run.
  void set_display_interval(Clock::duration interval) { display_interval_ = interval; }

 private:
  // What the run has reported since its last hand-over, in its order. Rows
  // are kept packed; an operation that adds rows takes the next ones.
  struct Op {
    enum class Kind {
      kFoundCleared,
      kFoundAdded,
      kLogCleared,
      kLogAdded,
      kFailure,
      kCommandState,
      kSummary,
      kExtensions,
      kResetCursor,
      kFocus
    };
    explicit Op(Kind of, std::size_t n = 0) : kind(of), count(n) {}
    Kind kind;
    std::size_t count = 0;  // rows added; or the index of a failure or summary
    bool start = false, parameters = false, stop = false;
    std::string text;  // the extension display
  };
  struct Failed {
    Failure kind;
    std::string path;
    std::string reason;
  };
  struct Batch {
    std::vector<Op> ops;
    PathList found;
    PathList log;
    std::vector<Failed> failures;
    std::vector<RunSummary> summaries;
    bool empty() const { return ops.empty(); }
  };
  struct Progress {
    int min = 0, max = 100, position = 0;
  };
  class FoundRowsOf : public ListRows {
   public:
    PathList paths;
    std::size_t size() const override { return paths.size(); }
    std::string_view Row(std::size_t index) const override { return paths[index]; }
  };

  // The run's side.
  void Add(Op::Kind kind);
  void Publish();
  bool RunThreadActive() const { return run_active_.load(std::memory_order_acquire); }

  // The window's side.
  void Apply(Batch& batch);
  void Draw();
  void UpdateSecondPanel();

  RunView& view_;
  std::atomic<bool> stop_flag_{false};
  std::atomic<bool> run_active_{false};
  // Read by the run's thread, set by the window's.
  std::atomic<Clock::rep> pump_ticks_{
      std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(20)).count()};

  // Touched by the thread that runs the engine only.
  Batch batch_;
  std::string run_status_;
  bool run_status_dirty_ = false;
  Progress run_progress_;
  bool run_progress_dirty_ = false;
  Clock::time_point last_publish_;

  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Batch> handed_;
  std::optional<std::string> handed_status_;
  std::optional<Progress> handed_progress_;
  std::uint64_t handed_count_ = 0;  // hand-overs so far
  std::uint64_t taken_count_ = 0;   // hand-overs the window has taken
  std::uint64_t acknowledged_ = 0;  // hand-overs after which the window handled its events
  bool ended_ = false;
  bool abandoned_ = false;
  bool held_ = false;                    // HoldRun until ReleaseRun
  bool run_waiting_ = false;             // the run waits at a pump
  std::atomic<bool> hold_asked_{false};  // held_, read by the run without the lock
  std::optional<std::string> question_;
  std::optional<bool> answer_;

  // The window's own.
  FoundRowsOf found_rows_;
  ResultLog log_;
  std::size_t found_shown_ = 0;
  std::size_t log_shown_ = 0;
  std::string status_;
  bool status_dirty_ = false;
  Progress progress_;
  bool progress_dirty_ = false;
  bool closing_ = false;
  SecondPanel panel_;
  // The log changed since the panel was made (a failure came, a refusal
  // emptied it): it is made again at the next draw.
  bool panel_due_ = false;
  Commands commands_;
  bool delivering_ = false;
  bool showing_reason_ = false;  // the status shows a selected line's reason
  Clock::time_point last_pump_;
  Clock::time_point last_display_;
  Clock::duration display_interval_ = std::chrono::milliseconds(50);
};

}  // namespace pikorem::front
