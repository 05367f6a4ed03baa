/*
 * Carries the engine's reports to the window in three steps. The run's calls fill batch_ and the
 * run's own status and progress without a lock; Publish moves them under mutex_ into the handed_
 * fields; Deliver takes those out under the same lock, applies them in order and draws when due.
 * Status and progress keep only their latest value, while rows, failures and commands are replayed
 * as ordered operations. A run on its own thread lies between BeginRun and FinishRun, and both
 * sides wait on changed_, each testing its own condition.
 */
#include "front/run_binding.h"

#include <algorithm>
#include <utility>

#include "engine/engine_texts.h"
#include "front/log_text.h"
#include "front/run_view.h"
#include "front/window_rules.h"

namespace pikorem::front {

RunBinding::RunBinding(RunView& view) : view_(view) {
  // Starting at now means that, without a run thread, a pump within the first interval returns
  // without doing anything.
  last_pump_ = last_display_ = last_publish_ = Clock::now();
}

RunBinding::~RunBinding() = default;

// --- The run's side

void RunBinding::Add(Op::Kind kind) {
  // Rows added one after another make one operation.
  const bool rows = kind == Op::Kind::kFoundAdded || kind == Op::Kind::kLogAdded;
  // Three paths in a row give one operation with count 3; a log line between them starts a new
  // one, so the order across the two lists is kept.
  if (rows && !batch_.ops.empty() && batch_.ops.back().kind == kind) {
    ++batch_.ops.back().count;
    return;
  }
  batch_.ops.emplace_back(kind, rows ? 1 : 0);
}

void RunBinding::ShowStatus(const std::string& text) {
  run_status_ = text;
  run_status_dirty_ = true;
}

void RunBinding::SetStopFlag(bool value) {
  if (!value && RunThreadActive()) return;
  stop_flag_.store(value, std::memory_order_relaxed);
}

void RunBinding::FoundCleared() { Add(Op::Kind::kFoundCleared); }

void RunBinding::FoundAdded(const std::string& path) {
  batch_.found.Add(path);
  Add(Op::Kind::kFoundAdded);
}

void RunBinding::ClearLog() { Add(Op::Kind::kLogCleared); }

void RunBinding::AddLog(const std::string& line) {
  batch_.log.Add(line);
  Add(Op::Kind::kLogAdded);
}

void RunBinding::ReportFailure(Failure kind, const std::string& path, const std::string& reason) {
  batch_.failures.push_back({kind, path, reason});
  // Bypasses Add because count holds the failure's index here. Its place right after the log
  // line's operation lets Apply mark the right line.
  batch_.ops.emplace_back(Op::Kind::kFailure, batch_.failures.size() - 1);
}

void RunBinding::ShowSummary(const RunSummary& summary) {
  batch_.summaries.push_back(summary);
  batch_.ops.emplace_back(Op::Kind::kSummary, batch_.summaries.size() - 1);
}

void RunBinding::SetProgressMax(int value) {
  Progress& p = run_progress_;
  p.max = value;
  // std::clamp needs ordered bounds, so the upper one is raised to min when max lies below it: min
  // 10 and max 5 put the position at 10.
  p.position = std::clamp(p.position, p.min, std::max(p.min, p.max));
  run_progress_dirty_ = true;
}

void RunBinding::SetProgressMin(int value) {
  Progress& p = run_progress_;
  p.min = value;
  p.position = std::clamp(p.position, p.min, std::max(p.min, p.max));
  run_progress_dirty_ = true;
}

void RunBinding::SetProgressPosition(int value) {
  Progress& p = run_progress_;
  p.position = std::clamp(value, p.min, std::max(p.min, p.max));
  run_progress_dirty_ = true;
}

void RunBinding::StepProgress() {
  // A progress bar's step wraps round to the minimum once it passes the maximum.
  Progress& p = run_progress_;
  p.position = p.position + 1 > p.max ? p.min : p.position + 1;
  run_progress_dirty_ = true;
}

void RunBinding::ShowExtensions(const std::string& text) {
  Op op(Op::Kind::kExtensions);
  op.text = text;
  batch_.ops.push_back(std::move(op));
}

void RunBinding::ResetCursor() { Add(Op::Kind::kResetCursor); }

void RunBinding::SetCommandState(bool start, bool parameters, bool stop) {
  Op op(Op::Kind::kCommandState);
  op.start = start;
  op.parameters = parameters;
  op.stop = stop;
  batch_.ops.push_back(op);
}

void RunBinding::FocusFoundList() { Add(Op::Kind::kFocus); }

void RunBinding::Publish() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!batch_.empty()) {
    handed_.push_back(std::move(batch_));
    // A moved-from batch has no promised contents, so a fresh one takes its place.
    batch_ = Batch{};
  }
  if (run_status_dirty_) {
    handed_status_ = run_status_;
    run_status_dirty_ = false;
  }
  if (run_progress_dirty_) {
    handed_progress_ = run_progress_;
    run_progress_dirty_ = false;
  }
  // Counted even when nothing was reported, since a stepped run waits for the acknowledgement of
  // this very number.
  ++handed_count_;
  changed_.notify_all();
}

void RunBinding::PumpMessages() {
  const Clock::time_point now = Clock::now();
  const Clock::duration interval = pump_interval();
  if (!RunThreadActive()) {
    // The engine runs on the window's thread: hand over, draw and handle events here.
    if (interval.count() > 0 && now < last_pump_ + interval) return;
    Publish();
    Deliver();
    view_.HandlePendingEvents();
    // Read again after the events, so the time spent handling them does not count towards the
    // interval.
    last_pump_ = Clock::now();
    return;
  }
  if (interval.count() > 0) {
    if (now >= last_publish_ + interval) {
      last_publish_ = now;
      Publish();
    }
    // Tested without the lock to keep frequent pumps cheap; a hold asked for just after this test
    // takes effect at a later pump.
    if (!hold_asked_.load(std::memory_order_acquire)) return;
  } else {
    Publish();
  }
  // Stepped, the run goes on once the window has handled its events; held, once
  // the window lets it.
  std::unique_lock<std::mutex> lock(mutex_);
  // Stepped, a run that has just made hand-over 7 waits until acknowledged_ reaches 7. With an
  // interval only held_ keeps it here, and abandoned_ ends either wait.
  const std::uint64_t mine = handed_count_;
  const bool stepped = interval.count() <= 0;
  // Lets RunHeld and WaitForRun see that the run stands still; the notify wakes a window thread
  // already waiting for that.
  run_waiting_ = true;
  changed_.notify_all();
  changed_.wait(lock,
                [&] { return abandoned_ || ((!stepped || acknowledged_ >= mine) && !held_); });
  run_waiting_ = false;
}

bool RunBinding::ConfirmShortSpace(const std::string& /*destination*/, std::uint64_t needed,
                                   std::uint64_t available) {
  std::string question = engine_texts::ShortSpaceQuestion(needed, available);
  // On the window's own thread nobody else could answer, so the wait below would never end; the
  // view is asked directly.
  if (!RunThreadActive()) {
    Flush();
    return view_.ConfirmShortSpace(question);
  }
  // Handed over before the question is set, so the window has all earlier reports when it finds
  // the question.
  Publish();
  std::unique_lock<std::mutex> lock(mutex_);
  question_ = std::move(question);
  answer_.reset();
  changed_.notify_all();
  changed_.wait(lock, [&] { return answer_.has_value() || abandoned_; });
  // A wait ended by Abandon has no answer, which counts as no.
  const bool yes = answer_.value_or(false);
  answer_.reset();
  return yes;
}

void RunBinding::BeginRun() {
  stop_flag_.store(false, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(mutex_);
  ended_ = false;
  abandoned_ = false;
  // Earlier hand-overs count as taken, so WaitForRun does not report them as news; Deliver still
  // picks up anything left in handed_.
  acknowledged_ = taken_count_ = handed_count_;
  last_publish_ = Clock::now();
  // From here on SetStopFlag(false) is ignored and pumps and questions take the run thread's path,
  // so this must precede the start of that thread.
  run_active_.store(true, std::memory_order_release);
}

void RunBinding::EndRun() {
  // Must come before ended_ is set, because the window's loop delivers once after seeing the end
  // and then leaves.
  Publish();
  std::lock_guard<std::mutex> lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

void RunBinding::HoldRun() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = true;
  hold_asked_.store(true, std::memory_order_release);
}

bool RunBinding::RunHeld() {
  std::lock_guard<std::mutex> lock(mutex_);
  // An ended or absent run counts as held too; otherwise a caller looping on this would wait for a
  // pump that never comes.
  return run_waiting_ || ended_ || !RunThreadActive();
}

void RunBinding::ReleaseRun() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = false;
  hold_asked_.store(false, std::memory_order_release);
  changed_.notify_all();
}

// Call it only after the thread is joined: from then on Flush publishes from the window's thread
// and touches batch_, which belonged to the run.
void RunBinding::FinishRun() { run_active_.store(false, std::memory_order_release); }

void RunBinding::Abandon() {
  stop_flag_.store(true, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(mutex_);
  // Stays set until the next BeginRun, so later pumps of the same run do not wait either.
  abandoned_ = true;
  changed_.notify_all();
}

bool RunBinding::WaitForRun(Clock::duration wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto news = [&] {
    // A waiting run is news only while held; a stepped one has already raised handed_count_ before
    // it waits.
    return ended_ || handed_count_ != taken_count_ || question_ || (held_ && run_waiting_);
  };
  if (pump_interval().count() > 0) {
    changed_.wait_for(lock, wait, news);
  } else {
    changed_.wait(lock, news);
  }
  return ended_;
}

void RunBinding::Acknowledge() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Covers only what Deliver took: with 8 hand-overs made and 7 taken, a run waiting for 8 stays
  // until the next round.
  acknowledged_ = taken_count_;
  changed_.notify_all();
}

// --- The window's side

void RunBinding::Deliver() {
  if (delivering_) return;
  delivering_ = true;
  // Clears the flag even if the view throws; left set, it would turn each later Deliver into a
  // no-op.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{delivering_};
  std::vector<Batch> batches;
  std::optional<std::string> question;
  {
    // The lock covers only the taking. Applying and drawing come after it, so the run can hand
    // over again while the window works.
    std::lock_guard<std::mutex> lock(mutex_);
    batches.swap(handed_);
    if (handed_status_) {
      status_ = std::move(*handed_status_);
      status_dirty_ = true;
      handed_status_.reset();
    }
    if (handed_progress_) {
      progress_ = *handed_progress_;
      progress_dirty_ = true;
      handed_progress_.reset();
    }
    taken_count_ = handed_count_;
    question.swap(question_);
  }
  for (Batch& batch : batches) Apply(batch);
  const Clock::time_point now = Clock::now();
  // With an interval of 50 ms and the last draw at 100, a call at 130 applies its batches without
  // Draw and one at 150 draws. A question draws regardless.
  if (question || display_interval_.count() <= 0 || now >= last_display_ + display_interval_) {
    Draw();
    last_display_ = Clock::now();
  }
  if (question) {
    // The user sees where the run stands while deciding.
    const bool yes = view_.ConfirmShortSpace(*question);
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = yes;
    changed_.notify_all();
  }
}

void RunBinding::Apply(Batch& batch) {
  // Next unused rows of the batch's two packed lists. They run on across operations: counts 3 and
  // 2 take rows 0 to 2, then 3 and 4.
  std::size_t found = 0, line = 0;
  for (const Op& op : batch.ops) {
    switch (op.kind) {
      case Op::Kind::kFoundCleared:
        // At once: the window must not ask for a row that is gone.
        found_rows_.paths.Clear();
        found_shown_ = 0;
        view_.ShowFoundRows(0);
        break;
      case Op::Kind::kFoundAdded:
        for (std::size_t i = 0; i < op.count; ++i) found_rows_.paths.Add(batch.found[found++]);
        break;
      case Op::Kind::kLogCleared:
        log_.Clear();
        log_shown_ = 0;
        view_.ShowLogRows(0);
        UpdateSecondPanel();
        break;
      case Op::Kind::kLogAdded:
        for (std::size_t i = 0; i < op.count; ++i) log_.Add(batch.log[line++]);
        break;
      case Op::Kind::kFailure: {
        // The engine reports a failed copy right after its " :コピー失敗!!" line:
        // that line is marked, with its reason. A failure without a line is
        // kept apart.
        Failed& failed = batch.failures[op.count];
        // Only noted here, so a batch with a thousand failures need not make the panel a thousand
        // times.
        panel_due_ = true;
        // The reason is copied, not moved, because AddUnlisted still needs it when the log has no
        // line to mark.
        if (failed.kind == Failure::kCopy && log_.MarkLastFailed(failed.reason)) break;
        log_.AddUnlisted(failed.kind, std::move(failed.path), std::move(failed.reason));
        break;
      }
      case Op::Kind::kCommandState:
        commands_ = {op.start, op.parameters, op.stop};
        view_.SetCommandState(op.start, op.parameters, op.stop);
        break;
      case Op::Kind::kSummary:
        log_.SetSummary(SummaryText(batch.summaries[op.count]),
                        ShortSummaryText(batch.summaries[op.count]));
        UpdateSecondPanel();
        break;
      case Op::Kind::kExtensions:
        view_.ShowExtensions(op.text);
        break;
      case Op::Kind::kResetCursor:
        view_.ResetCursor();
        break;
      case Op::Kind::kFocus:
        view_.FocusFoundList();
        break;
    }
  }
}

void RunBinding::Flush() {
  // Publish belongs to the thread that runs the engine; while a run thread is active, only what it
  // has already handed over is taken.
  if (!RunThreadActive()) Publish();
  Deliver();
  Draw();
  last_display_ = Clock::now();
}

void RunBinding::Draw() {
  if (status_dirty_) {
    status_dirty_ = false;
    showing_reason_ = false;
    view_.ShowStatus(status_);
  }
  if (found_rows_.size() != found_shown_) {
    found_shown_ = found_rows_.size();
    view_.ShowFoundRows(found_shown_);
  }
  if (log_.size() != log_shown_) {
    // Set before the view is told, so a NextFailure or SelectLogRow called from inside ShowLogRows
    // already counts the new rows.
    log_shown_ = log_.size();
    view_.ShowLogRows(log_shown_);
  }
  if (panel_due_) UpdateSecondPanel();
  if (progress_dirty_) {
    // The bar is drawn anew for every value, so it only hears the latest one.
    progress_dirty_ = false;
    view_.ShowProgress(progress_.min, progress_.max, progress_.position);
  }
}

std::optional<std::size_t> RunBinding::NextFailure(std::optional<std::size_t> current) const {
  return log_.NextFailure(current, log_shown_);
}

// Changes the window's own fields directly, past the batches, and draws at once whatever the
// display interval.
void RunBinding::ShowRefusal(const std::string& reason) {
  found_rows_.paths.Clear();
  found_shown_ = 0;
  view_.ShowFoundRows(0);
  log_.Clear();
  log_shown_ = 0;
  view_.ShowLogRows(0);
  panel_due_ = true;
  progress_.position = progress_.min;
  progress_dirty_ = true;
  status_ = reason;
  status_dirty_ = true;
  Draw();
}

void RunBinding::SelectLogRow(std::optional<std::size_t> row) {
  std::optional<std::string> reason;
  // A row the window has not been told of yet is treated as having no reason.
  if (row && *row < log_shown_) reason = SelectedRowStatus(log_, *row);
  if (reason) {
    showing_reason_ = true;
    view_.ShowStatus(*reason);
  } else if (showing_reason_) {
    showing_reason_ = false;
    // Showing a reason leaves status_ alone, so the text to return to is still there.
    view_.ShowStatus(status_);
  }
}

void RunBinding::ShowClosing() {
  closing_ = true;
  UpdateSecondPanel();
}

void RunBinding::UpdateSecondPanel() {
  panel_due_ = false;
  SecondPanel panel = SecondPanelFor(log_, closing_);
  // A panel equal to the one shown is not sent again, so callers need not check whether anything
  // changed.
  if (panel == panel_) return;
  panel_ = std::move(panel);
  view_.ShowSecondPanel(panel_);
}

}  // namespace pikorem::front
