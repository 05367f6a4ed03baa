// A main window without a toolkit: keeps what the binding tells it (as a
// window would draw it) and records each call as "Name" or "Name:argument".
// A hook runs where a window handles its pending events, so a test can give
// commands inside a run as a user would.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "front/run_view.h"
#include "front/second_panel.h"

namespace pikorem::testing {

class RecordingView : public front::RunView {
 public:
  std::function<void()> on_events;
  std::function<void()> on_close;
  // The answer to a question of the run; none declines.
  std::function<bool(const std::string&)> on_question;
  // What the binding asked to be called while a loop of the system holds the
  // window's thread (StartTicks); empty outside a run.
  std::function<void()> tick;

  std::vector<std::string> calls;
  std::string status;
  front::SecondPanel panel;
  std::size_t found_rows = 0, log_rows = 0;
  int progress_min = 0, progress_max = 100, progress_position = 0;
  std::string extensions = "DisplayLabel";
  bool start = true, parameters = true, stop = true;
  int closed = 0;

  void ShowStatus(const std::string& text) override {
    calls.push_back("ShowStatus:" + text);
    status = text;
  }
  void ShowSecondPanel(const front::SecondPanel& shown) override {
    calls.push_back("ShowSecondPanel:" + shown.text);
    panel = shown;
  }
  void ShowFoundRows(std::size_t rows) override {
    calls.push_back("ShowFoundRows:" + std::to_string(rows));
    found_rows = rows;
  }
  void ShowLogRows(std::size_t rows) override {
    calls.push_back("ShowLogRows:" + std::to_string(rows));
    log_rows = rows;
  }
  void ShowProgress(int min, int max, int position) override {
    calls.push_back("ShowProgress");
    progress_min = min;
    progress_max = max;
    progress_position = position;
  }
  void ShowExtensions(const std::string& text) override {
    calls.push_back("ShowExtensions:" + text);
    extensions = text;
  }
  void SetCommandState(bool s, bool p, bool t) override {
    calls.push_back(std::string("SetCommandState:") + (s ? "1" : "0") + (p ? "1" : "0") +
                    (t ? "1" : "0"));
    start = s;
    parameters = p;
    stop = t;
  }
  void ResetCursor() override { calls.push_back("ResetCursor"); }
  void FocusFoundList() override { calls.push_back("FocusFoundList"); }
  void HandlePendingEvents() override {
    calls.push_back("HandlePendingEvents");
    if (on_events) on_events();
  }
  void StartTicks(std::chrono::milliseconds, std::function<void()> ticked) override {
    tick = std::move(ticked);
  }
  void StopTicks() override { tick = nullptr; }
  bool ConfirmShortSpace(const std::string& question) override {
    calls.push_back("ConfirmShortSpace:" + question);
    return on_question && on_question(question);
  }
  void CloseAfterRun() override {
    calls.push_back("CloseAfterRun");
    ++closed;
    if (on_close) on_close();
  }

  std::size_t CountOf(const std::string& call) const {
    std::size_t n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

}  // namespace pikorem::testing
