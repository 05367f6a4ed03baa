// One run as the history keeps it: when it ran, what started it, where it
// wrote, what it did and how it ended. Read by the history window, the
// console runner's --history, the warning about old backups and the rule that
// tells whether a scheduled run is due.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/run_summary.h"

namespace pikorem {

// What started a run.
enum class RunTrigger {
  kWindow,    // the start command of a window
  kConsole,   // pikorem-cli by hand or from a script
  kSchedule,  // the system's schedule (--scheduled, /auto, --auto)
  kDrive,     // the destination drive came back
};

// How a run ended.
enum class RunEnd {
  kDone,     // finished, no failure (exit status 0)
  kStopped,  // stopped by the user or a signal (exit status 3)
  kRefused,  // did not start: settings, a missing destination, a destination in use
  kFailed,   // finished with failures, or ended by an error (a full destination)
};

struct RunRecord {
  std::int64_t started = 0;  // seconds since 1970-01-01 00:00 UTC
  std::int64_t ended = 0;
  RunTrigger trigger = RunTrigger::kWindow;
  std::string destination;  // the destination as the settings name it (UTF-8)
  RunSummary summary;       // its counts; bytes_copied and destination_full too
  RunEnd end = RunEnd::kDone;
  int exit_status = 0;
  std::string log_file;  // its log's file name in the history folder; empty: none kept
};

// The words the history file uses: "window", "console", "schedule", "drive";
// "done", "stopped", "refused", "failed". Parse* give nothing for another word.
std::string_view TriggerName(RunTrigger trigger);
std::string_view EndName(RunEnd end);
std::optional<RunTrigger> ParseTrigger(std::string_view name);
std::optional<RunEnd> ParseEnd(std::string_view name);

}  // namespace pikorem
