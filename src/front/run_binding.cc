/*
 * Stores what the engine reports and hands the changes to the view in batches. PumpMessages
 * decides by the clock when Flush runs, and Flush compares the stored state with what the view was
 * last told. Emptying a list skips the batching, because the view reads rows by index from the
 * same lists. Command state, extensions, cursor and focus go straight through as well.
 */
#include "front/run_binding.h"

#include <algorithm>
#include <utility>

#include "engine/run_summary.h"
#include "front/run_view.h"

namespace pikorem::front {

RunBinding::RunBinding(RunView& view) : view_(view) { last_pump_ = last_display_ = Clock::now(); }

void RunBinding::set_found(const PathList* found) {
  found_rows_.found = found;
  found_shown_ = 0;
  view_.ShowFoundRows(0);
}

void RunBinding::ShowStatus(const std::string& text) {
  status_ = text;
  status_dirty_ = true;
}

void RunBinding::PumpMessages() {
  const Clock::time_point now = Clock::now();
  // The interval counts from the end of the last round, so slow event handling does not make
  // rounds follow one another without a pause. With 10 ms, a call 4 ms after that end returns
  // here.
  if (pump_interval_.count() > 0 && now < last_pump_ + pump_interval_) return;
  if (display_interval_.count() <= 0 || now >= last_display_ + display_interval_) {
    Flush();
    last_display_ = Clock::now();
  }
  view_.HandlePendingEvents();
  last_pump_ = Clock::now();
}

void RunBinding::Flush() {
  if (status_dirty_) {
    status_dirty_ = false;
    view_.ShowStatus(status_);
  }
  // Comparing sizes is enough because the lists grow at the end. A list emptied and refilled to
  // its old size would look unchanged, which is why clearing also resets the shown count.
  if (found_rows_.size() != found_shown_) {
    found_shown_ = found_rows_.size();
    view_.ShowFoundRows(found_shown_);
  }
  if (log_.size() != log_shown_) {
    log_shown_ = log_.size();
    view_.ShowLogRows(log_shown_);
  }
  UpdateSecondPanel();
  if (progress_dirty_) {
    // The bar is drawn anew for every value, so it only hears the latest one.
    progress_dirty_ = false;
    view_.ShowProgress(progress_min_, progress_max_, progress_pos_);
  }
}

void RunBinding::FoundCleared() {
  // At once: the window must not ask for a row that is gone.
  found_shown_ = 0;
  view_.ShowFoundRows(0);
}

// Nothing to store: found_rows_ reads the found list itself, and the next Flush notices its new
// size.
void RunBinding::FoundAdded(const std::string&) {}

void RunBinding::ClearLog() {
  log_.Clear();
  log_shown_ = 0;
  view_.ShowLogRows(0);
  UpdateSecondPanel();
}

void RunBinding::AddLog(const std::string& line) { log_.Add(line); }

void RunBinding::ReportFailure(Failure kind, const std::string& path, const std::string& reason) {
  // The engine reports a failed copy right after its " :コピー失敗!!" line: that
  // line is marked, with its reason. A failure without a line is kept apart.
  if (kind == Failure::kCopy && log_.MarkLastFailed(reason)) return;
  log_.AddUnlisted(kind, path, reason);
}

std::optional<std::size_t> RunBinding::NextFailure(std::optional<std::size_t> current) const {
  // Limited to the rows the view was told of, so a failure logged since the last Flush is not
  // chosen before the window has its row.
  return log_.NextFailure(current, log_shown_);
}

void RunBinding::ShowSummary(const RunSummary& summary) {
  log_.SetSummary(SummaryText(summary));
  UpdateSecondPanel();
}

void RunBinding::ShowRefusal(const std::string& reason) {
  FoundCleared();
  ClearLog();
  SetProgressPosition(0);
  ShowStatus(reason);
  // The status and progress above are only stored; this shows them without waiting for a pump.
  Flush();
}

void RunBinding::ShowClosing() {
  closing_ = true;
  UpdateSecondPanel();
}

void RunBinding::UpdateSecondPanel() {
  SecondPanel panel = SecondPanelFor(log_, closing_);
  // Flush comes through here each time, so an unchanged panel is not sent to the view again.
  if (panel == panel_) return;
  panel_ = std::move(panel);
  view_.ShowSecondPanel(panel_);
}

void RunBinding::SetProgressMax(int value) {
  progress_max_ = value;
  // The inner max keeps the clamp's bounds in order while only one of them has been set: maximum 0
  // with minimum 5 puts the position at 5.
  progress_pos_ = std::clamp(progress_pos_, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void RunBinding::SetProgressMin(int value) {
  progress_min_ = value;
  progress_pos_ = std::clamp(progress_pos_, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void RunBinding::SetProgressPosition(int value) {
  progress_pos_ = std::clamp(value, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void RunBinding::StepProgress() {
  // A progress bar's step wraps round to the minimum once it passes the maximum.
  progress_pos_ = progress_pos_ + 1 > progress_max_ ? progress_min_ : progress_pos_ + 1;
  progress_dirty_ = true;
}

void RunBinding::ShowExtensions(const std::string& text) { view_.ShowExtensions(text); }

void RunBinding::ResetCursor() { view_.ResetCursor(); }

void RunBinding::SetCommandState(bool start, bool parameters, bool stop) {
  // Counts the change from disabled to enabled, so a repeated call with stop still enabled does
  // not count a second run.
  if (stop && !commands_.stop) ++runs_begun_;
  commands_ = {start, parameters, stop};
  view_.SetCommandState(start, parameters, stop);
}

void RunBinding::FocusFoundList() { view_.FocusFoundList(); }

}  // namespace pikorem::front
