// What a main window does for the run monitor's binding (RunBinding): it
// draws what it is told and handles its pending events when asked. Every call
// is made on the window's thread; the run's own thread never calls the
// window. Texts are in the system's code page. The lists are virtual: the window shows rows by
// index from the binding's found list and result log (ListRows), and is only
// told how many rows there are now.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace pikorem::front {

struct SecondPanel;

class RunView {
 public:
  virtual ~RunView() = default;

  // The status bar's first panel.
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void ShowSecondPanel(const SecondPanel& panel) = 0;
  // The found list (ListBox1) and the result log (ListBox2) hold `rows` rows
  // now. Rows are only ever added at the end, except that a list emptied by
  // the engine is told at once with 0 rows, before any of its rows changes.
  virtual void ShowFoundRows(std::size_t rows) = 0;
  virtual void ShowLogRows(std::size_t rows) = 0;
  // The progress bar; `max` may equal `min` (nothing to copy).
  virtual void ShowProgress(int min, int max, int position) = 0;
  // The extension display (DisplayLabel).
  virtual void ShowExtensions(const std::string& text) = 0;
  // The enabled state of the start, parameters and stop buttons (the menu
  // entries stay enabled).
  virtual void SetCommandState(bool start, bool parameters, bool stop) = 0;
  // Sets the screen cursor to the default one.
  virtual void ResetCursor() = 0;
  virtual void FocusFoundList() = 0;
  // Handles every pending event (input, repainting) and returns when none is
  // left; the stop command runs in here.
  virtual void HandlePendingEvents() = 0;
  // From the start of a run to its end, calls `tick` on the window's thread
  // about every `interval`, also while a loop of the system holds the thread
  // (a menu held open, a drag, a dialog or a message box), so that the window
  // goes on showing the run. A window that has no such loops need not.
  virtual void StartTicks(std::chrono::milliseconds interval, std::function<void()> tick) {
    (void)interval;
    (void)tick;
  }
  virtual void StopTicks() {}
  // Asks `question` with the answers はい and いいえ; true for はい. A window
  // that cannot ask declines.
  virtual bool ConfirmShortSpace(const std::string& question) {
    (void)question;
    return false;
  }
  // The run is over after the window was asked to close during it: the
  // window closes now, which ends the program.
  virtual void CloseAfterRun() = 0;
};

}  // namespace pikorem::front
