// A window's run in the history of its settings file: its log kept as
// "ログを保存…" writes it, its record added (trigger: window). Called by
// RunControl when a run is over, however it ended; a history that cannot be
// written is told on the status bar and never stops the run. A run that no
// window shows to the user (--auto, /auto) tells its end through a notifier
// too, as the console runner's scheduled runs do.
#pragma once

#include <cstdint>
#include <string>

#include "history/run_record.h"

namespace pikorem {
class FileServices;
class Notifier;
class ParamModel;
struct RunSummary;
}  // namespace pikorem

namespace pikorem::front {

class RunBinding;

class HistoryRecorder {
 public:
  // Before the run (or its refusal): the clock starts.
  void RunStarts();

  // The run is over. `failed` when it ended by an error (a refusal, or an
  // error during the run); `refused` when it never began (its summary is
  // not its own). Never throws.
  void RunEnded(FileServices& fs, const ParamModel& params, const RunSummary& summary,
                RunBinding& binding, bool failed, bool refused) noexcept;

  // What started the runs from here on (the window's start command, or the
  // system's schedule for --auto and /auto).
  void set_trigger(RunTrigger trigger) { trigger_ = trigger; }
  // Who tells of the runs' end from here on (null: nobody): failures
  // always, a run that went well by [History] NotifySuccess= (on by default
  // for the schedule's runs).
  void set_notifier(Notifier* notifier) { notifier_ = notifier; }

 private:
  RunTrigger trigger_ = RunTrigger::kWindow;
  Notifier* notifier_ = nullptr;
  std::int64_t started_ = 0;
};

}  // namespace pikorem::front
