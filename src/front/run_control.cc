#include "front/run_control.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/engine_settings.h"
#include "engine/refusal.h"
#include "front/front_texts.h"
#include "front/history_list.h"
#include "front/run_view.h"
#include "history/history_time.h"
#include "params/params.h"
#include "support/error.h"
#include "support/system_text.h"

namespace pikorem::front {

namespace {

// How long the window's thread waits for the run between two rounds of its
// own events, and how often a loop of the system (a menu, a dialog) lets the
// window take what the run handed over.
constexpr std::chrono::milliseconds kEventWait{4};
constexpr std::chrono::milliseconds kTick{20};

}  // namespace

RunControl::RunControl(ParamModel& params, FileServices& fs, RunView& view)
    : params_(params), fs_(fs), view_(view), binding_(view), engine_(params, fs, binding_) {}

RunControl::~RunControl() = default;

void RunControl::Shown() {
  binding_.ShowExtensions({});
  binding_.SetCommandState(true, true, false);
  binding_.SetStopFlag(false);
  binding_.Flush();
}

std::optional<std::string> RunControl::ShowLastBackup(bool automatic) {
  StartNotice notice = StartNoticeFor(fs_, params_.settings_file(), NowSeconds());
  if (!notice.status.empty()) {
    binding_.ShowStatus(notice.status);
    binding_.Flush();
  }
  if (automatic) return std::nullopt;
  return std::move(notice.warning);
}

bool RunControl::Start() {
  if (running_) return false;
  // However the run ends (an error goes on to the error display), the window
  // shows where it ended, and a close asked for meanwhile ends the program.
  struct AfterRun {
    RunControl& control;
    const int exceptions = std::uncaught_exceptions();
    ~AfterRun() {
      control.binding_.Flush();
      // Every start is recorded in the history, a refused one too.
      control.history_.RunEnded(control.fs_, control.params_, control.engine_.Summary(),
                                control.binding_, std::uncaught_exceptions() > exceptions,
                                control.refused_);
      if (control.close_requested_) control.view_.CloseAfterRun();
    }
  } after{*this};
  refused_ = false;
  history_.RunStarts();
  CheckDestination();
  engine_.set_jobs(ReadJobs(fs_, params_.settings_file()));
  const std::exception_ptr failure = RunBesideTheWindow();
  if (!failure) return true;
  // Every run the engine does not start throws Refusal; any other error ended
  // a run that had begun, and goes on to the error display.
  try {
    std::rethrow_exception(failure);
  } catch (const Refusal& refusal) {
    Refuse(refusal.what());
  }
}

std::exception_ptr RunControl::RunBesideTheWindow() {
  std::exception_ptr failure;
  running_ = true;
  binding_.BeginRun();
  view_.StartTicks(kTick, [this] { binding_.Deliver(); });
  std::thread run([this, &failure] {
    try {
      engine_.Run();
    } catch (...) {
      failure = std::current_exception();
    }
    binding_.EndRun();
  });
  // Whatever leaves the loop, the run's thread is over before the window goes on.
  struct Join {
    RunControl& control;
    std::thread& run;
    void Now(bool ended) {
      if (!run.joinable()) return;
      if (!ended) control.binding_.Abandon();
      run.join();
      control.binding_.FinishRun();
      control.view_.StopTicks();
      control.running_ = false;
    }
    ~Join() { Now(false); }
  } join{*this, run};
  for (;;) {
    const bool ended = binding_.WaitForRun(kEventWait);
    binding_.Deliver();
    if (ended) break;
    view_.HandlePendingEvents();
    binding_.Acknowledge();
  }
  join.Now(true);
  return failure;
}

void RunControl::CheckDestination() {
  // A saved destination that was missing at load and is back (a stick put in
  // again) is the destination again, without picking it anew.
  const std::string missing = params_.missing_destination();
  if (!missing.empty() && fs_.FolderExists(missing)) params_.SetDestination(missing);
  // A backup reported as done in a folder the user never chose is worse than
  // none: the fallback only lets the dialog show somewhere. A destination
  // gone since it was chosen would fail every file.
  const std::string& named =
      params_.missing_destination().empty() ? params_.destination() : params_.missing_destination();
  if (params_.missing_destination().empty() && fs_.FolderExists(named)) return;
  Refuse(SystemText(front_texts::kMissingDestinationBefore) + (missing.empty() ? named : missing) +
         SystemText(front_texts::kMissingDestinationAfter));
}

void RunControl::Refuse(const std::string& reason) {
  refused_ = true;
  engine_.SetFound({});
  binding_.ShowRefusal(reason);
  throw Error(reason);
}

void RunControl::Stop() { binding_.SetStopFlag(true); }

bool RunControl::RequestClose() {
  if (!running_) return true;
  close_requested_ = true;
  binding_.ShowClosing();
  return false;
}

bool RunControl::MayOpenDialog() {
  if (close_requested_) return false;
  binding_.Flush();
  return true;
}

void RunControl::EditParameters(const std::function<void()>& show) {
  // Asked again while waiting for the run: the dialog is coming already.
  if (editing_ || !MayOpenDialog()) return;
  editing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{editing_};
  if (!running_) {
    show();
    return;
  }
  binding_.HoldRun();
  struct Release {
    RunBinding& binding;
    ~Release() { binding.ReleaseRun(); }
  } release{binding_};
  while (!binding_.RunHeld()) {
    binding_.WaitForRun(kEventWait);
    binding_.Deliver();
    view_.HandlePendingEvents();
    if (close_requested_) return;
  }
  binding_.Deliver();
  show();
}

}  // namespace pikorem::front
