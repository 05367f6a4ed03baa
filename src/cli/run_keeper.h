// The console runner's part in the run history: the run's log kept as the
// windows keep it (the result lines, the failures with their reasons, the
// summary), its record added when it ends, the notice of its end (--notify),
// and the history printed (--history).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cli/console_monitor.h"
#include "engine/run_summary.h"
#include "front/result_log.h"
#include "history/run_record.h"

namespace pikorem {
class FileServices;
class Notifier;
}  // namespace pikorem

namespace pikorem::cli {

struct Options;

class RunKeeper {
 public:
  // `notifier` null: no notice (without --notify).
  explicit RunKeeper(std::unique_ptr<Notifier> notifier);
  ~RunKeeper();

  // The file services of the run, which the record is written with too.
  FileServices& fs() { return *fs_; }
  void set_trigger(RunTrigger trigger) { trigger_ = trigger; }

  // The run of settings file `settings_file` (as the run names it) starts:
  // from here on it is recorded.
  void Begin(const std::string& settings_file);

  // What the monitor tells (KeptLogMonitor).
  front::ResultLog& log() { return log_; }
  void set_summary(const RunSummary& summary) { summary_ = summary; }
  void set_began() { began_ = true; }

  // The run ended with `exit_status`: its log kept, its record added, its
  // notice shown. Gives the exit status to end with: a history that cannot be
  // written turns a clean run's 0 into 1, after a message.
  int Finish(int exit_status);

 private:
  std::unique_ptr<FileServices> fs_;
  std::unique_ptr<Notifier> notifier_;
  std::optional<std::string> settings_file_;
  RunTrigger trigger_ = RunTrigger::kConsole;
  std::int64_t started_ = 0;
  front::ResultLog log_;
  RunSummary summary_;
  bool began_ = false;
};

// The console monitor that also fills the kept log.
class KeptLogMonitor : public ConsoleMonitor {
 public:
  KeptLogMonitor(RunKeeper& keeper, FoundList& found, std::FILE* out, std::FILE* err,
                 bool show_progress)
      : ConsoleMonitor(found, out, err, show_progress), keeper_(keeper) {}

  void ClearLog() override;
  void AddLog(const std::string& line) override;
  void ReportFailure(Failure kind, const std::string& path, const std::string& reason) override;
  void ShowSummary(const RunSummary& summary) override;
  void SetCommandState(bool start, bool parameters, bool stop) override;

 private:
  RunKeeper& keeper_;
};

// --history: the runs of the history of the settings file the options name,
// newest first, one line a run, on standard output. The exit status.
int PrintHistory(const Options& options);

}  // namespace pikorem::cli
