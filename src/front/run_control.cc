#include "front/run_control.h"

#include "engine/engine_settings.h"
#include "front/front_texts.h"
#include "front/run_view.h"
#include "params/params.h"
#include "support/error.h"
#include "support/system_text.h"

namespace pikorem::front {

RunControl::RunControl(ParamModel& params, FileServices& fs, RunView& view)
    : params_(params),
      fs_(fs),
      view_(view),
      binding_(view),
      engine_fs_(fs, binding_),
      engine_(params, engine_fs_, binding_) {
  binding_.set_found(&engine_.Found());
}

void RunControl::Shown() {
  binding_.ShowExtensions({});
  binding_.SetCommandState(true, true, false);
  binding_.SetStopFlag(false);
}

bool RunControl::Start() {
  if (engine_.Running()) return false;
  // However the run ends (an error goes on to the error display), the window
  // shows where it ended, and a close asked for meanwhile ends the program.
  struct AfterRun {
    RunControl& control;
    ~AfterRun() {
      control.binding_.Flush();
      if (control.close_requested_) control.view_.CloseAfterRun();
    }
  } after{*this};
  if (!params_.missing_destination().empty()) {
    // A backup reported as done in a folder the user never chose is worse
    // than none: the fallback only lets the dialog show somewhere.
    Refuse(SystemText(front_texts::kMissingDestinationBefore) + params_.missing_destination() +
           SystemText(front_texts::kMissingDestinationAfter));
  }
  engine_.set_jobs(ReadJobs(fs_, params_.settings_file()));
  const std::size_t begun = binding_.runs_begun();
  try {
    return engine_.Run();
  } catch (const Error& error) {
    // Refused before it began (another run writes the destination).
    if (binding_.runs_begun() == begun) Refuse(error.what());
    throw;
  }
}

void RunControl::Refuse(const std::string& reason) {
  engine_.SetFound({});
  binding_.ShowRefusal(reason);
  throw Error(reason);
}

void RunControl::Stop() { binding_.SetStopFlag(true); }

bool RunControl::RequestClose() {
  if (!engine_.Running()) return true;
  close_requested_ = true;
  binding_.ShowClosing();
  return false;
}

bool RunControl::MayOpenDialog() {
  if (close_requested_) return false;
  binding_.Flush();
  return true;
}

}  // namespace pikorem::front
