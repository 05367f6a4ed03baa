/*
 * Collects what a run reports and brings it to the controls in batches. Found paths and log lines
 * go to the lists' items, while the status and the progress are kept in fields with a dirty flag
 * until Flush. PumpMessages ties this together: one clock decides when window events are handled,
 * a slower one when Flush runs before them. Event handlers run inside that call, so the state
 * here, the stop flag included, may have changed when it returns.
 */
#include "ui/window_monitor.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "ui/elided_label.h"
#include "ui/string_list.h"
#include "ui/window_support.h"

namespace pikorem::ui {

// Both clocks start here, so with the default intervals the first calls of PumpMessages return at
// once until more than 10 ms have passed.
WindowMonitor::WindowMonitor(const MonitorControls& controls) : c_(controls) {
  since_pump_.start();
  since_display_.start();
}

void WindowMonitor::ShowStatus(const std::string& text) {
  status_ = text;
  status_dirty_ = true;
}

void WindowMonitor::PumpMessages() {
  // With intervals of 10 and 100 ms, a call 4 ms after the last round does nothing, one after 12
  // ms handles events, and it also updates the controls if their last update is more than 100 ms
  // old.
  if (pump_interval_ms_ > 0 && !since_pump_.hasExpired(pump_interval_ms_)) return;
  if (display_interval_ms_ <= 0 || since_display_.hasExpired(display_interval_ms_)) {
    // Comes before the events are handled, so that the repaints it asks for can be done in the
    // same round.
    Flush();
    since_display_.restart();
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Restarted after the events, so the time spent on them does not count towards the next interval
  // and the run gets its share.
  since_pump_.restart();
}

void WindowMonitor::Flush() {
  if (status_dirty_) {
    c_.status->setText(FromSystem(status_));
    status_dirty_ = false;
  }
  c_.found->Flush();
  c_.log->Flush();
  UpdateSecondPanel();
  if (progress_dirty_) {
    // The bar repaints at once on a new value, so it only hears the latest one.
    // An empty range would make the bar a busy indicator; a run with nothing
    // to copy shows an empty bar instead.
    if (progress_max_ > progress_min_) {
      c_.progress->setRange(progress_min_, progress_max_);
      c_.progress->setValue(progress_pos_);
    } else {
      // A range of 0 to 0 becomes 0 to 1 with the bar at 0.
      c_.progress->setRange(progress_min_, progress_min_ + 1);
      c_.progress->setValue(progress_min_);
    }
    progress_dirty_ = false;
  }
}

void WindowMonitor::ClearFound() { c_.found->items().Clear(); }

void WindowMonitor::AddFound(const std::string& path) { c_.found->items().Append(path); }

std::size_t WindowMonitor::FoundCount() const { return c_.found->items().size(); }

std::string WindowMonitor::FoundAt(std::size_t index) const { return c_.found->items().at(index); }

void WindowMonitor::ClearLog() {
  c_.log->items().Clear();
  // The failures without a line go together with the log, because FailureCount adds the two.
  unlisted_.clear();
  UpdateSecondPanel();
}

void WindowMonitor::AddLog(const std::string& line) {
  c_.log->items().Append(line);
}

void WindowMonitor::ReportFailure(Failure kind, const std::string& path,
                                  const std::string& reason) {
  // The engine reports a failed copy right after its " :コピー失敗!!" line: that
  // line is marked, with its reason. A failure without a line is kept for the
  // second panel.
  if (kind == Failure::kCopy && c_.log->items().MarkLastFailed(reason)) return;
  // A failed copy ends up here too when the log had no line to mark, so its reason is kept either
  // way.
  unlisted_.push_back(path + ": " + reason);
}

std::size_t WindowMonitor::FailureCount() const {
  // The two parts do not overlap: ReportFailure either marks a line or stores a text.
  return c_.log->items().failed_rows().size() + unlisted_.size();
}

void WindowMonitor::ShowClosing() {
  // From here on UpdateSecondPanel returns at once, so a later Flush cannot replace the closing
  // text with a failure count.
  closing_ = true;
  QToolButton* panel = c_.second;
  panel->setIcon(QIcon());
  panel->setText(QString::fromUtf8("終了待ち…"));
  panel->setToolTip(QString::fromUtf8("実行が終わるとピコレムを終了します"));
  panel->setEnabled(false);
  panel->show();
}

void WindowMonitor::UpdateSecondPanel() {
  if (closing_) return;
  const std::size_t count = FailureCount();
  // Skips the work when the count is the same and the panel's visibility fits it: 0 with the panel
  // hidden, or 3 again with it shown. isHidden gives the panel's own state, where isVisible would
  // also be false while the window itself is not shown.
  if (count == failures_shown_ && (count == 0) == c_.second->isHidden()) return;
  failures_shown_ = count;
  QToolButton* panel = c_.second;
  if (count == 0) {
    panel->hide();
    return;
  }
  panel->setIcon(panel->style()->standardIcon(QStyle::SP_MessageBoxWarning));
  panel->setText(QString::fromUtf8("失敗 %1 件").arg(count));
  QStringList tip;
  if (!c_.log->items().failed_rows().empty()) {
    tip << QString::fromUtf8("クリックすると結果ログの次の失敗行を表示します");
  }
  // The reasons of failures without a line are reached here.
  constexpr std::size_t kMostListed = 20;
  for (std::size_t i = 0; i < unlisted_.size() && i < kMostListed; ++i) {
    tip << FromSystem(unlisted_[i]);
  }
  // With 25 such failures, 20 are listed and the last line counts the other 5.
  if (unlisted_.size() > kMostListed) {
    tip << QString::fromUtf8("…ほか %1 件").arg(unlisted_.size() - kMostListed);
  }
  panel->setToolTip(tip.join(u'\n'));
  panel->setEnabled(true);
  panel->show();
}

void WindowMonitor::SetProgressMax(int value) {
  progress_max_ = value;
  // The two bounds are set by separate calls and may cross in between; std::clamp must not get an
  // upper bound below the lower. With a minimum of 10 and a new maximum of 5, the upper bound is
  // taken as 10.
  progress_pos_ = std::clamp(progress_pos_, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void WindowMonitor::SetProgressMin(int value) {
  progress_min_ = value;
  progress_pos_ = std::clamp(progress_pos_, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void WindowMonitor::SetProgressPosition(int value) {
  progress_pos_ = std::clamp(value, progress_min_, std::max(progress_min_, progress_max_));
  progress_dirty_ = true;
}

void WindowMonitor::StepProgress() {
  // The bar's step wraps round to the minimum once it passes the maximum.
  progress_pos_ = progress_pos_ + 1 > progress_max_ ? progress_min_ : progress_pos_ + 1;
  progress_dirty_ = true;
}

void WindowMonitor::ShowExtensions(const std::string& text) {
  c_.extensions->setText(FromSystem(text));
}

void WindowMonitor::ResetCursor() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void WindowMonitor::SetCommandState(bool start, bool parameters, bool stop) {
  c_.start->setEnabled(start);
  c_.parameters->setEnabled(parameters);
  c_.stop->setEnabled(stop);
}

void WindowMonitor::FocusFoundList() { c_.found->setFocus(); }

}  // namespace pikorem::ui
