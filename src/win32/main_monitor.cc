/*
 * Collects what a running engine reports and brings it to the window in batches. Most report
 * methods only store values and set dirty flags; PumpMessages checks the clock, calls Flush when
 * the display is due and then dispatches waiting messages. The two virtual lists read their rows
 * from the monitor's own RowList members, so the monitor has to outlive their use of them. Some
 * calls, such as clearing the log or enabling buttons, reach the controls at once.
 */
#include "win32/main_monitor.h"

#include <algorithm>
#include <utility>

namespace pikorem::win32 {

// ---------------------------------------------------------------------------
// RowList

void RowList::Clear() {
  rows_.clear();
  failed_.clear();
  reasons_.clear();
  widest_ = -1;
}

void RowList::Append(std::string row) {
  // Width is judged by bytes, and a tie keeps the earlier row. The index is taken before the push,
  // when the size equals the new row's position.
  if (widest_ < 0 || row.size() > rows_[static_cast<std::size_t>(widest_)].size()) {
    widest_ = static_cast<long long>(rows_.size());
  }
  rows_.push_back(std::move(row));
}

bool RowList::MarkLastFailed(std::string reason) {
  if (rows_.empty()) return false;
  const std::size_t last = rows_.size() - 1;
  // A second failure of the same row replaces the reason. So failed_ holds no duplicates and stays
  // ascending, which the binary searches below rely on.
  if (!failed_.empty() && failed_.back() == last) {
    reasons_.back() = std::move(reason);
  } else {
    failed_.push_back(last);
    reasons_.push_back(std::move(reason));
  }
  return true;
}

bool RowList::IsFailed(std::size_t index) const {
  return std::binary_search(failed_.begin(), failed_.end(), index);
}

std::string RowList::ReasonOf(std::size_t index) const {
  // A position in failed_ is also the position of the reason. With failed rows 2, 5 and 9, index 5
  // gives reason 1, while index 6 lands on 9 and returns an empty text.
  const auto at = std::lower_bound(failed_.begin(), failed_.end(), index);
  if (at == failed_.end() || *at != index) return {};
  return reasons_[static_cast<std::size_t>(at - failed_.begin())];
}

// ---------------------------------------------------------------------------
// MainMonitor

MainMonitor::MainMonitor(const MonitorControls& controls) : c_(controls) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  // The frequency is in counts per second: 10,000,000 gives 10,000 ticks per millisecond. Now
  // divides by this, so it must be set before the first call below.
  ticks_per_ms_ = static_cast<double>(frequency.QuadPart) / 1000.0;
  c_.found->set_source(&found_);
  c_.log->set_source(&log_);
  last_pump_ = last_display_ = Now();
}

double MainMonitor::Now() const {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticks_per_ms_;
}

void MainMonitor::ShowStatus(const std::string& text) {
  status_ = text;
  status_dirty_ = true;
}

void MainMonitor::PumpMessages() {
  const double now = Now();
  // Returning here leaves last_pump_ alone, so the time goes on adding up until a round is due.
  if (pump_interval_ms_ > 0 && now - last_pump_ < pump_interval_ms_) return;
  longest_pause_ms_ = std::max(longest_pause_ms_, now - last_pump_);
  if (display_interval_ms_ <= 0 || now - last_display_ >= display_interval_ms_) {
    // Done before the messages are handled, so that the repaints it causes can be served in the
    // same round.
    Flush();
    last_display_ = now;
  }
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // For the loop that waits beyond the run.
      PostQuitMessage(static_cast<int>(msg.wParam));
      // Without leaving the loop, the next PeekMessageA would fetch the quit message just posted,
      // over and over.
      break;
    }
    TranslateMessage(&msg);
    // Runs the window's handlers in the middle of the engine's work; state such as the stop flag
    // may differ afterwards.
    DispatchMessageA(&msg);
  }
  // Taken anew after the handlers, so the time they needed does not count as a pause.
  last_pump_ = Now();
}

void MainMonitor::Flush() {
  if (status_dirty_) {
    c_.status->SetPanelText(0, status_);
    status_dirty_ = false;
  }
  c_.found->Update();
  c_.log->Update();
  UpdateSecondPanel();
  if (progress_dirty_) {
    // The bar repaints at once on a new value, so it only hears the latest one.
    // An empty range would leave the bar full; a run with nothing to copy shows
    // an empty bar instead.
    if (progress_max_ > progress_min_) {
      c_.progress->SetRange(progress_min_, progress_max_);
      c_.progress->SetPosition(progress_pos_);
    } else {
      c_.progress->SetRange(progress_min_, progress_min_ + 1);
      c_.progress->SetPosition(progress_min_);
    }
    progress_dirty_ = false;
  }
}

void MainMonitor::FoundCleared() {
  found_.Clear();
  // The measurement restarts here, so that idle time before the list was cleared is not taken for
  // a pause.
  longest_pause_ms_ = 0;
  last_pump_ = Now();
}

void MainMonitor::FoundAdded(const std::string& path) { found_.Append(path); }

void MainMonitor::ClearLog() {
  log_.Clear();
  unlisted_.clear();
  c_.log->Update();
  // Updated at once, so the panel passes through zero; otherwise a later run reaching the same
  // number of failures would look unchanged to UpdateSecondPanel.
  UpdateSecondPanel();
}

void MainMonitor::ReportFailure(Failure kind, const std::string& path, const std::string& reason) {
  // The engine reports a failed copy right after its " :コピー失敗!!" line: that
  // line is marked, with its reason. A failure without a line is kept for the
  // second panel.
  if (kind == Failure::kCopy && log_.MarkLastFailed(reason)) return;
  unlisted_.push_back(path + ": " + reason);
}

void MainMonitor::ShowClosing() {
  // From here on UpdateSecondPanel returns early, so failures that still come in do not replace
  // this text.
  closing_ = true;
  second_shown_ = true;
  const std::string& text = Text("終了待ち…");
  c_.status->SetSecondPanel(text, nullptr, Text("実行が終わるとピコレムを終了します"));
}

void MainMonitor::UpdateSecondPanel() {
  if (closing_) return;
  const std::size_t count = FailureCount();
  // Flush comes here at every display round; the tip and icon are built again only when the number
  // of failures has changed.
  if (count == failures_shown_ && (count > 0) == second_shown_) return;
  failures_shown_ = count;
  second_shown_ = count > 0;
  if (count == 0) {
    c_.status->SetSecondPanel("", nullptr, "");
    return;
  }
  std::string tip;
  if (!log_.failed_rows().empty()) {
    tip = Text("クリックすると結果ログの次の失敗行を表示します");
  }
  // The reasons of failures without a line are reached here.
  constexpr std::size_t kMostListed = 20;
  for (std::size_t i = 0; i < unlisted_.size() && i < kMostListed; ++i) {
    if (!tip.empty()) tip += "\r\n";
    tip += unlisted_[i];
  }
  if (unlisted_.size() > kMostListed) {
    // With 23 unlisted failures the tip shows the first 20 and a last line that counts the other
    // 3.
    tip += "\r\n" + Text("…ほか ") + std::to_string(unlisted_.size() - kMostListed) + Text(" 件");
  }
  const std::string text = Text("失敗 ") + std::to_string(count) + Text(" 件");
  c_.status->SetSecondPanel(
      text, static_cast<HICON>(LoadImageA(nullptr, IDI_WARNING, IMAGE_ICON, 16, 16, LR_SHARED)),
      tip);
}

void MainMonitor::SetProgressMax(int value) {
  progress_max_ = value;
  // The two limits arrive in separate calls, so the maximum may be below the minimum for a while,
  // and std::clamp needs ordered bounds. With minimum 50 and maximum 10 the position becomes 50.
  progress_pos_ = std::clamp(progress_pos_, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void MainMonitor::SetProgressMin(int value) {
  progress_min_ = value;
  progress_pos_ = std::clamp(progress_pos_, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void MainMonitor::SetProgressPosition(int value) {
  progress_pos_ = std::clamp(value, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void MainMonitor::StepProgress() {
  // The bar's step wraps round to the minimum once it passes the maximum.
  progress_pos_ = progress_pos_ + 1 > progress_max_ ? progress_min_ : progress_pos_ + 1;
  progress_dirty_ = true;
}

void MainMonitor::ShowExtensions(const std::string& text) { c_.extensions->SetText(text); }

void MainMonitor::ResetCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }

void MainMonitor::SetCommandState(bool start, bool parameters, bool stop) {
  // Set directly and not left to Flush, so a button changes state without waiting for the display
  // interval.
  c_.start->Enable(start);
  c_.parameters->Enable(parameters);
  c_.stop->Enable(stop);
}

void MainMonitor::FocusFoundList() { c_.found->Focus(); }

}  // namespace pikorem::win32
