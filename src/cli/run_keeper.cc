/*
 * Keeps the log and outcome of one console run and turns them into a history record. During the
 * run, KeptLogMonitor notes what it is told in the RunKeeper and then passes the call on to
 * ConsoleMonitor. Begin has to come before Finish, which combines the kept log, summary and began
 * flag with the exit status. PrintHistory stands apart and reads stored records back.
 */
#include "cli/run_keeper.h"

#include <cstdio>
#include <utility>

#include "cli/options.h"
#include "cli/run_checks.h"
#include "cli/runner.h"
#include "cli/settings_file.h"
#include "cli/terminal.h"
#include "front/log_text.h"
#include "history/history_texts.h"
#include "history/history_time.h"
#include "history/notifier.h"
#include "history/run_history.h"
#include "history/run_recording.h"
#include "params/params.h"
#include "params/settings_table.h"
#include "support/file_services.h"
#include "support/system_text.h"

namespace pikorem::cli {

RunKeeper::RunKeeper(std::unique_ptr<Notifier> notifier)
    : fs_(NewFileServices()), notifier_(std::move(notifier)) {}

// Defined here because the header only declares FileServices and Notifier, and unique_ptr needs
// the complete types to delete them.
RunKeeper::~RunKeeper() = default;

void RunKeeper::Begin(const std::string& settings_file) {
  settings_file_ = settings_file;
  started_ = NowSeconds();
}

int RunKeeper::Finish(int exit_status) {
  // Without Begin there is no settings file to record under, so the status passes through with no
  // record and no notice.
  if (!settings_file_) return exit_status;
  RunRecord record;
  record.started = started_;
  record.ended = NowSeconds();
  record.trigger = trigger_;
  record.destination =
      fs_->ReadProfileString(*settings_file_, kDestDirSetting.section, kDestDirSetting.key, "");
  record.summary = summary_;
  record.end = EndOfExit(exit_status, began_);
  record.exit_status = exit_status;
  if (const Status recorded = RecordRun(*fs_, *settings_file_, record, front::LogFileText(log_));
      !recorded.ok()) {
    PrintError(HistoryFailureText(recorded));
    // Only a clean status changes; one that already tells of a failure is kept. The record was
    // filled in before, so it still says 0 when the process ends with 1.
    if (exit_status == kExitOk) exit_status = kExitCopyFailed;
  }
  if (notifier_) NotifyRunEnd(*notifier_, *fs_, *settings_file_, record);
  return exit_status;
}

void KeptLogMonitor::ClearLog() {
  keeper_.log().Clear();
  ConsoleMonitor::ClearLog();
}

void KeptLogMonitor::AddLog(const std::string& line) {
  keeper_.log().Add(line);
  ConsoleMonitor::AddLog(line);
}

void KeptLogMonitor::ReportFailure(Failure kind, const std::string& path,
                                   const std::string& reason) {
  // As the windows keep it: a failed copy's reason on its line, any other
  // failure apart.
  if (kind != Failure::kCopy || !keeper_.log().MarkLastFailed(reason)) {
    // A copy failure lands here too when MarkLastFailed returns false, so its reason is not lost.
    keeper_.log().AddUnlisted(kind, path, reason);
  }
  ConsoleMonitor::ReportFailure(kind, path, reason);
}

void KeptLogMonitor::ShowSummary(const RunSummary& summary) {
  keeper_.log().SetSummary(SummaryText(summary));
  keeper_.set_summary(summary);
  ConsoleMonitor::ShowSummary(summary);
}

// The began flag is only ever set here: a later call with stop false leaves it standing for
// Finish.
void KeptLogMonitor::SetCommandState(bool start, bool parameters, bool stop) {
  // The engine enables the stop command when the run begins.
  if (stop) keeper_.set_began();
  ConsoleMonitor::SetCommandState(start, parameters, stop);
}

int PrintHistory(const Options& options) {
  std::unique_ptr<FileServices> fs = NewFileServices();
  SettingsLocation location;
  if (const Status status = LocateSettings(options.ini, *fs, location); !status.ok()) {
    PrintError(status.message());
    return kExitError;
  }
  const std::string settings = ApplySettingsFile(*fs, location.path);
  Status read;
  const std::vector<RunRecord> records = RunHistory(*fs, HistoryFolder(*fs, settings)).Read(&read);
  if (!read.ok()) {
    PrintError(Say("実行履歴を読めません: ", "cannot read the run history: ") + read.message());
    return kExitError;
  }
  for (auto at = records.rbegin(); at != records.rend(); ++at) {
    WriteText(stdout, HistoryLine(*at) + "\n");
  }
  // Lines may sit in the buffer until this flush, so its result counts towards the exit status.
  return std::fflush(stdout) == 0 ? kExitOk : kExitError;
}

}  // namespace pikorem::cli
