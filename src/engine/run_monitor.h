// What the engine reports to, and is steered by: the main window, the console
// runner or a test's recording monitor. Every call is made on the thread that
// runs the engine (the caller of Run); the engine's workers never call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pikorem {

struct RunSummary;

class RunMonitor {
 public:
  virtual ~RunMonitor() = default;

  // Replaces the status text (shown when messages are next handled).
  virtual void ShowStatus(const std::string& text) = 0;
  // Handles pending user input; the stop command sets the stop flag in here.
  // Called very often, so it must be cheap when nothing is pending.
  virtual void PumpMessages() = 0;

  // Set by the stop command, cleared when a run starts.
  virtual bool StopFlag() const = 0;
  virtual void SetStopFlag(bool value) = 0;

  // The found list is the run's own (BackupEngine::Found()); the monitor is
  // told when it was emptied and when `path` was added at its end, to show,
  // count or print it. Nothing is read back from the monitor.
  virtual void FoundCleared() = 0;
  virtual void FoundAdded(const std::string& path) = 0;

  // The result log.
  virtual void ClearLog() = 0;
  virtual void AddLog(const std::string& line) = 0;

  // Why something failed, beside the documented reports. kCopy: called right
  // after the failed line was added to the result log; `path` is that line's
  // target (or destination, for a failed sync). kUnreadableFolder: a source
  // folder (or a folder below one) that could not be read; it has no log line.
  // kUnclearedFolder: a folder of the destination whose leftover temporary
  // files could not be looked at, at the end of the copy phase; no log line.
  // kMissingSource: a named source folder that does not exist (the run skips
  // it); no log line, and `reason` is empty. kUnreadableEntry: an entry a
  // folder lists whose attributes could not be read (so it is left out); no
  // log line either. `reason` is the system's message in the system's code
  // page.
  enum class Failure {
    kCopy,
    kUnreadableFolder,
    kUnclearedFolder,
    kMissingSource,
    kUnreadableEntry
  };
  virtual void ReportFailure(Failure kind, const std::string& path, const std::string& reason) {
    (void)kind;
    (void)path;
    (void)reason;
  }

  // The progress bar.
  virtual void SetProgressMax(int value) = 0;
  virtual void SetProgressMin(int value) = 0;
  virtual void SetProgressPosition(int value) = 0;
  virtual void StepProgress() = 0;

  // The one-line extension display.
  virtual void ShowExtensions(const std::string& text) = 0;
  // Sets the screen cursor to the default one.
  virtual void ResetCursor() = 0;
  // Enabled state of the start, parameters and stop commands.
  virtual void SetCommandState(bool start, bool parameters, bool stop) = 0;
  // What the copy phase did, told once after its final status.
  virtual void ShowSummary(const RunSummary& summary) { (void)summary; }
  // Before the copy phase, when what it will write to the volume of
  // `destination` (its estimate, `needed` bytes) is more than the room the user
  // has there (`available` bytes): true to copy all the same, false to copy
  // nothing. Asked once per such volume. A monitor without a user to ask
  // declines.
  virtual bool ConfirmShortSpace(const std::string& destination, std::uint64_t needed,
                                 std::uint64_t available) {
    (void)destination;
    (void)needed;
    (void)available;
    return false;
  }
  // Gives the input focus to the found list (between the search and the copy
  // phase); monitors without a window have nothing to do.
  virtual void FocusFoundList() {}
};

}  // namespace pikorem
