#include "front/history_recorder.h"

#include <exception>

#include "front/log_text.h"
#include "front/run_binding.h"
#include "history/history_time.h"
#include "history/run_recording.h"
#include "params/params.h"

namespace pikorem::front {

void HistoryRecorder::RunStarts() { started_ = NowSeconds(); }

void HistoryRecorder::RunEnded(FileServices& fs, const ParamModel& params,
                               const RunSummary& summary, RunBinding& binding, bool failed,
                               bool refused) noexcept {
  try {
    const bool began = !refused;
    RunRecord record;
    record.started = started_;
    record.ended = NowSeconds();
    record.trigger = trigger_;
    record.destination = params.destination();
    if (began) record.summary = summary;
    record.exit_status = failed || !began ? 2 : ExitStatusOf(summary);
    record.end = EndOfExit(record.exit_status, began);
    // The log text ends with its line end as a saved log does.
    const Status recorded =
        RecordRun(fs, params.settings_file(), record, LogFileText(binding.Log()));
    if (!recorded.ok()) {
      binding.ShowStatus(binding.status() + "  " + HistoryFailureText(recorded));
      binding.Flush();
    }
    if (notifier_) NotifyRunEnd(*notifier_, fs, params.settings_file(), record);
  } catch (const std::exception&) {
    // Out of memory while writing the history: the run is over all the same.
  }
}

}  // namespace pikorem::front
