// A run monitor for tests: keeps what it is told of the found list, the result log, the status,
// the progress and the command state, and records every call in order as
// "Name" or "Name:argument". A pump hook runs inside PumpMessages, so a test can
// stop the run or change parameters at a chosen pump.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_monitor.h"
#include "engine/run_summary.h"

namespace pikorem::testing {

class RecordingMonitor : public RunMonitor {
 public:
  // Called inside every PumpMessages with its 1-based number.
  std::function<void(int pump)> on_pump;
  // Called inside every ShowStatus with the text (after recording it).
  std::function<void(const std::string& text)> on_status;
  // Recording StopFlag queries makes the call list long; off unless asked for.
  bool record_stop_queries = false;

  // What ReportFailure was told, in order.
  struct Reported {
    Failure kind;
    std::string path;
    std::string reason;
  };
  std::vector<Reported> failures;

  // Mutable: StopFlag is a const query but is recorded too.
  mutable std::vector<std::string> calls;
  std::vector<std::string> found;  // as told (the engine's own is Found())
  std::vector<std::string> log;
  std::string status;
  std::string extensions;
  int progress_min = -1, progress_max = -1, progress_position = -1;
  int pumps = 0;
  bool stop = false;
  bool start_enabled = true, parameters_enabled = true, stop_enabled = false;

  void ShowStatus(const std::string& text) override {
    calls.push_back("ShowStatus:" + text);
    status = text;
    if (on_status) on_status(text);
  }
  void PumpMessages() override {
    calls.push_back("PumpMessages");
    ++pumps;
    if (on_pump) on_pump(pumps);
  }
  bool StopFlag() const override {
    if (record_stop_queries) calls.push_back(stop ? "StopFlag:1" : "StopFlag:0");
    return stop;
  }
  void SetStopFlag(bool value) override {
    calls.push_back(value ? "SetStopFlag:1" : "SetStopFlag:0");
    stop = value;
  }
  void FoundCleared() override {
    calls.push_back("FoundCleared");
    found.clear();
  }
  void FoundAdded(const std::string& path) override {
    calls.push_back("FoundAdded:" + path);
    found.push_back(path);
  }
  void ClearLog() override {
    calls.push_back("ClearLog");
    log.clear();
  }
  void AddLog(const std::string& line) override {
    calls.push_back("AddLog:" + line);
    log.push_back(line);
  }
  void ReportFailure(Failure kind, const std::string& path, const std::string& reason) override {
    const char* what = kind == Failure::kCopy               ? "ReportFailure:copy|"
                       : kind == Failure::kUnreadableFolder ? "ReportFailure:folder|"
                       : kind == Failure::kMissingSource    ? "ReportFailure:missing|"
                       : kind == Failure::kUnreadableEntry  ? "ReportFailure:entry|"
                                                            : "ReportFailure:uncleared|";
    calls.push_back(what + path);
    failures.push_back({kind, path, reason});
  }
  void SetProgressMax(int value) override {
    calls.push_back("SetProgressMax:" + std::to_string(value));
    progress_max = value;
  }
  void SetProgressMin(int value) override {
    calls.push_back("SetProgressMin:" + std::to_string(value));
    progress_min = value;
  }
  void SetProgressPosition(int value) override {
    calls.push_back("SetProgressPosition:" + std::to_string(value));
    progress_position = value;
  }
  void StepProgress() override {
    calls.push_back("StepProgress");
    ++progress_position;
  }
  void ShowExtensions(const std::string& text) override {
    calls.push_back("ShowExtensions:" + text);
    extensions = text;
  }
  void ResetCursor() override { calls.push_back("ResetCursor"); }
  void SetCommandState(bool start, bool parameters, bool stop_command) override {
    calls.push_back(std::string("SetCommandState:") + (start ? "1" : "0") +
                    (parameters ? "1" : "0") + (stop_command ? "1" : "0"));
    start_enabled = start;
    parameters_enabled = parameters;
    stop_enabled = stop_command;
  }
  void FocusFoundList() override { calls.push_back("FocusFoundList"); }
  // Recorded as "ConfirmShortSpace:<destination>|<needed>|<available>";
  // answers `copy_when_short`.
  bool copy_when_short = false;
  bool ConfirmShortSpace(const std::string& destination, std::uint64_t needed,
                         std::uint64_t available) override {
    calls.push_back("ConfirmShortSpace:" + destination + "|" + std::to_string(needed) + "|" +
                    std::to_string(available));
    return copy_when_short;
  }
  // Kept apart from the calls: one per copy phase, after its final status.
  void ShowSummary(const RunSummary& summary) override {
    summaries.push_back(summary);
    status_at_summary = status;
  }
  std::vector<RunSummary> summaries;
  std::string status_at_summary;

  // The arguments of the recorded calls of one kind, in order.
  std::vector<std::string> ArgsOf(std::string_view kind) const {
    std::vector<std::string> out;
    const std::string prefix = std::string(kind) + ":";
    for (const std::string& call : calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call.substr(prefix.size()));
    }
    return out;
  }
  // The recorded calls without the given kinds (to see the order of the rest).
  std::vector<std::string> CallsWithout(std::vector<std::string_view> kinds) const {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
      bool drop = false;
      for (std::string_view kind : kinds) {
        if (call == kind || (call.size() > kind.size() && call.compare(0, kind.size(), kind) == 0 &&
                             call[kind.size()] == ':')) {
          drop = true;
        }
      }
      if (!drop) out.push_back(call);
    }
    return out;
  }
  std::size_t CountOf(std::string_view call) const {
    std::size_t n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

}  // namespace pikorem::testing
