// The control of a main window's runs: what the start, stop and close
// commands do, and when a dialog may open. It owns the engine of the window
// and its run monitor (RunBinding). The engine's loop runs on a thread of its
// own; Start returns when the run is over, and meanwhile handles the window's
// events (RunView::HandlePendingEvents) and hands the run's reports to the
// window, so every other method may be called from inside a run, on the
// window's thread. The engine reads the parameters afresh during a run, on its
// thread: nothing may change them then (MayEditParameters).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/backup_engine.h"
#include "front/history_recorder.h"
#include "front/run_binding.h"

namespace pikorem {
class FileServices;
class Notifier;
class ParamModel;
}  // namespace pikorem

namespace pikorem::front {

class RunView;

class RunControl {
 public:
  RunControl(ParamModel& params, FileServices& fs, RunView& view);
  ~RunControl();
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  // The window was shown and the parameters loaded: an empty extension
  // display, the idle command state, the stop flag clear.
  void Shown();

  // At start: the status says when the last backup ran (StartNoticeFor), and
  // the question whether to back up now comes back when that is old; none
  // for a window the schedule started, whose run is coming.
  std::optional<std::string> ShowLastBackup(bool automatic);

  // A whole run (R2Click), with the number of jobs read from the settings
  // file. Refused while a run is in progress (a start from the menu inside
  // the run): false, and nothing changes. A close asked for during the run
  // closes the window once the run is over, however it ends.
  //
  // Refused too, before anything is written, with an Error that says why:
  // while the destination is missing (the fallback stands in for a saved
  // destination that was missing at load, until that folder is back or the
  // user chooses one; or the destination has gone since it was chosen), when
  // another run writes the destination, and when the engine refuses the run
  // (Refusal: the user declined a run that would not fit). Then the status says why and the
  // lists of the run before are emptied (RunBinding::ShowRefusal).
  bool Start();
  // Sets the stop flag (N2Click): the run stops at its next test.
  void Stop();
  bool Running() const { return running_; }
  // What the history records as the runs' start from here on (the system's
  // schedule, for --auto and /auto).
  void set_trigger(RunTrigger trigger) { history_.set_trigger(trigger); }
  // Who tells of the runs' end where no window is in front of the user
  // (HistoryRecorder::set_notifier).
  void set_notifier(Notifier* notifier) { history_.set_notifier(notifier); }

  // The window is asked to close. True when it may close now; during a run
  // false: the run goes on, the second panel says the program ends when it
  // is over, and the window closes then.
  bool RequestClose();
  bool CloseRequested() const { return close_requested_; }
  // Whether a dialog may open now: not once the program is ending (it would
  // close again at once). The window is brought up to date first, since a
  // run waits behind a dialog.
  bool MayOpenDialog();
  // Shows the parameters dialog (`show`), unless the program is ending. During
  // a run, which reads the parameters afresh on its own thread, the run waits
  // at its next pump while the dialog is open (the window goes on handling its
  // events until the run is there), and goes on with what the dialog changed.
  void EditParameters(const std::function<void()>& show);

  BackupEngine& Engine() { return engine_; }
  RunBinding& Binding() { return binding_; }
  const RunBinding& Binding() const { return binding_; }

 private:
  ParamModel& params_;
  FileServices& fs_;
  // Refuses a start while the destination is missing: the fallback for a
  // saved destination missing at load, or a destination gone since. A saved
  // destination that is back is taken again.
  void CheckDestination();
  // Shows why a start is refused and throws Error with it.
  [[noreturn]] void Refuse(const std::string& reason);
  // The run on its thread, while the window's thread handles its events.
  // Returns what the run threw, if anything.
  std::exception_ptr RunBesideTheWindow();

  RunView& view_;
  RunBinding binding_;
  BackupEngine engine_;
  bool running_ = false;
  bool close_requested_ = false;
  bool editing_ = false;
  bool refused_ = false;  // the last start was refused (Refuse)
  HistoryRecorder history_;
};

}  // namespace pikorem::front
