#include "ui/window_monitor.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <algorithm>

#include "ui/string_list.h"
#include "ui/window_support.h"

namespace pikorem::ui {

WindowMonitor::WindowMonitor(const MonitorControls& controls) : c_(controls) {
  since_pump_.start();
  since_display_.start();
}

void WindowMonitor::ShowStatus(const std::string& text) {
  status_ = text;
  status_dirty_ = true;
}

void WindowMonitor::PumpMessages() {
  if (pump_interval_ms_ > 0 && !since_pump_.hasExpired(pump_interval_ms_)) return;
  if (display_interval_ms_ <= 0 || since_display_.hasExpired(display_interval_ms_)) {
    Flush();
    since_display_.restart();
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  since_pump_.restart();
}

void WindowMonitor::Flush() {
  if (status_dirty_) {
    c_.status->setText(FromSystem(status_));
    status_dirty_ = false;
  }
  c_.found->items().Flush();
  c_.log->items().Flush();
  if (progress_dirty_) {
    // The bar repaints at once on a new value, so it only hears the latest one.
    // An empty range would make the bar a busy indicator; a run with nothing
    // to copy shows an empty bar instead.
    if (progress_max_ > progress_min_) {
      c_.progress->setRange(progress_min_, progress_max_);
      c_.progress->setValue(progress_pos_);
    } else {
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

void WindowMonitor::ClearLog() { c_.log->items().Clear(); }

void WindowMonitor::AddLog(const std::string& line) { c_.log->items().Append(line); }

void WindowMonitor::SetProgressMax(int value) {
  progress_max_ = value;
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
