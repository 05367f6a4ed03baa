// The main window's controls as the run's view: draws what the run monitor's
// binding (front::RunBinding) tells it, and handles the application's pending
// events when asked.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "front/second_panel.h"

#include "front/run_view.h"

class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;

namespace pikorem::ui {

class ElidedLabel;
class StringListBox;

struct MainControls {
  ElidedLabel* status = nullptr;   // the status bar's first panel
  QToolButton* second = nullptr;   // its second panel: failures, or the wait to close
  StringListBox* found = nullptr;  // ListBox1
  StringListBox* log = nullptr;    // ListBox2
  QProgressBar* progress = nullptr;
  ElidedLabel* extensions = nullptr;  // DisplayLabel
  QToolButton* start = nullptr;
  QToolButton* parameters = nullptr;
  QToolButton* stop = nullptr;
};

class MainView : public front::RunView {
 public:
  // `close` closes the main window.
  MainView(const MainControls& controls, std::function<void()> close);
  ~MainView() override;

  void ShowStatus(const std::string& text) override;
  void ShowSecondPanel(const front::SecondPanel& panel) override;
  void ShowFoundRows(std::size_t rows) override;
  void ShowLogRows(std::size_t rows) override;
  void ShowProgress(int min, int max, int position) override;
  void ShowExtensions(const std::string& text) override;
  void SetCommandState(bool start, bool parameters, bool stop) override;
  void ResetCursor() override;
  void FocusFoundList() override;
  void HandlePendingEvents() override;
  void StartTicks(std::chrono::milliseconds interval, std::function<void()> tick) override;
  void StopTicks() override;
  bool ConfirmShortSpace(const std::string& question) override;
  void CloseAfterRun() override;

  // Cuts the second panel's text to the room the status bar leaves it (it must
  // never widen the window); called again when the window is resized.
  void FitSecondPanel();

 private:
  MainControls c_;
  front::SecondPanel panel_;
  std::function<void()> close_;
  std::unique_ptr<QTimer> ticks_;
};

}  // namespace pikorem::ui
