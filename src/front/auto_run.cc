/*
 * Turns the schedule check's verdict into what a window program does at start, and a finished
 * run's state into whether its window closes.
 */
#include "front/auto_run.h"

#include <ctime>

#include "front/run_control.h"
#include "history/run_recording.h"
#include "schedule/scheduled_run.h"

namespace pikorem::front {

AutoStart AskAutoStart(FileServices& fs, const std::string& settings) {
  const ScheduledCheck check =
      CheckScheduledRun(fs, settings, static_cast<std::int64_t>(std::time(nullptr)));
  AutoStart start;
  start.open = check.verdict == ScheduledVerdict::kRun;
  start.exit_status = check.verdict == ScheduledVerdict::kRefused ? 2 : 0;
  start.why = check.why;
  return start;
}

bool CloseAfterAutoRun(RunControl& control, bool started) {
  // Running() is tested before the summary is asked, so the counts of an unfinished run never
  // decide.
  return started && !control.Running() && ExitStatusOf(control.Engine().Summary()) == 0;
}

}  // namespace pikorem::front
