#include "cli/runner.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "build_config.h"
#include "cli/console_monitor.h"
#include "cli/desktop_notifier.h"
#include "cli/escape.h"
#include "cli/found_list.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "cli/run_checks.h"
#include "cli/run_keeper.h"
#include "cli/schedule_commands.h"
#include "cli/settings_file.h"
#include "cli/stop_signal.h"
#include "cli/terminal.h"
#include "engine/backup_engine.h"
#include "engine/engine_settings.h"
#include "engine/engine_texts.h"
#include "engine/run_summary.h"
#include "history/run_recording.h"
#include "params/params.h"
#include "support/error.h"
#include "support/file_services.h"
#include "support/status.h"
#include "support/system_text.h"

namespace pikorem::cli {

namespace {

// Result lines of a large run are written in big blocks (and flushed within a
// tenth of a second all the same: ConsoleMonitor).
constexpr std::size_t kOutputBufferSize = 1 << 20;

// The settings are loaded as the window loads them, but a run without a
// window stops where the window would fall back or do nothing (run_checks.h).
// Returns the exit status when the run must not go on.
std::optional<int> LoadAndCheck(ParamModel& params) {
  std::string destination;
  if (const Status status = PrepareDestination(params, destination); !status.ok()) {
    PrintError(status.message());
    return kExitError;
  }
  try {
    params.LoadParams();
  } catch (const Error& error) {
    PrintError(Say("設定を読み込めません: ", "cannot load the settings: ") + error.what());
    return kExitError;
  }
  if (params.destination() != destination) {
    // It was there a moment ago; loading fell back to "C:\" all the same.
    PrintError(Say("保存先フォルダを開けません: ", "cannot open the destination folder: ") +
               Escaped(destination));
    return kExitError;
  }
  const SearchCheck check = CheckSearch(params);
  for (const std::string& error : check.errors) PrintError(error);
  if (!check.errors.empty()) return kExitError;
  return std::nullopt;
}

int RunBackup(const Options& options, RunKeeper& keeper) {
  FileServices* const fs = &keeper.fs();

  // The named file, or the window's; loaded under the drive map it sets.
  SettingsLocation location;
  if (const Status status = LocateSettings(options.ini, *fs, location); !status.ok()) {
    PrintError(status.message());
    return kExitError;
  }
  const std::string settings = ApplySettingsFile(*fs, location.path);
  // A schedule command, or a scheduled run that is not due, is no run.
  if (const std::optional<int> status = RunScheduleCommand(options, *fs, settings)) {
    return *status;
  }
  if (options.scheduled) keeper.set_trigger(RunTrigger::kSchedule);
  // A preview is no run; a settings file read from a pipe is a temporary copy,
  // with no place for a history beside it.
  if (!options.dry_run && !location.copy) keeper.Begin(settings);

  ParamModel params(*fs);
  params.set_settings_file(settings);
  if (const std::optional<int> status = LoadAndCheck(params)) return *status;

  const bool show_progress = IsTerminal(stderr);
  BackupEngine* engine = nullptr;
  ConsoleMonitor* monitor = nullptr;
  std::unique_ptr<FoundList> found;
  if (options.dry_run) {
    found = std::make_unique<PrintedFoundList>(
        stdout,
        [&engine](const std::string& entry, std::string& destination) {
          engine->NormalDestPathInto(entry, destination);
        },
        [&monitor] { monitor->BeforeOutput(); }, [&monitor] { monitor->AfterOutput(); });
  } else {
    found = std::make_unique<CountedFoundList>();
  }
  KeptLogMonitor console(keeper, *found, stdout, stderr, show_progress);
  monitor = &console;
  console.set_copy_when_short(options.no_space_check);
  BackupEngine backup(params, *fs, console);
  backup.set_jobs(options.jobs ? *options.jobs : ReadJobs(*fs, settings));
  engine = &backup;

  InstallStopSignals();
  try {
    if (options.dry_run) {
      backup.Search(BackupEngine::FoundEntries::kToldOnly);
    } else {
      backup.Run();
    }
  } catch (...) {
    // The message that follows goes on a line of its own.
    console.ClearProgressLine();
    throw;
  }
  // Result lines that did not reach their file (a full disk) must not pass for
  // a complete log.
  const bool output_failed = std::fflush(stdout) != 0 || std::ferror(stdout);
  if (output_failed) {
    console.ClearProgressLine();
    PrintError(Say("標準出力に書き込めません", "cannot write to standard output"));
  }
  if (options.dry_run) {
    // What the copy would need, for a preview of a backup onto a small stick.
    const BackupEngine::SpaceFigures space = backup.SearchedSpace();
    if (space.known) {
      console.ClearProgressLine();
      const std::string text =
          engine_texts::SpaceEstimateText(space.needed, space.available) + "\n";
      WriteText(stderr, text);
    }
  }
  console.ShowFinalStatus();
  if (output_failed) return kExitError;
  // Stopped as the final status says: a preview's summary tells no stop. A
  // folder that could not be read, or a named source folder that is missing,
  // left its files out, in a preview too.
  RunSummary ended = backup.Summary();
  ended.stopped = console.StoppedAtLastStatus();
  return ExitStatusOf(ended);
}

}  // namespace

int RunCli(const std::vector<std::string>& args) {
  // Messages and the system's reasons in the user's language; the documented
  // statuses and result lines are the same in every language.
  SetLanguage(UserSpeaksJapanese() ? Language::kJapanese : Language::kEnglish);
  Options options;
  if (const Status status = ParseOptions(args, options); !status.ok()) {
    PrintError(status.message());
    WriteText(stderr, UsageHint());
    return kExitError;
  }
  if (options.help) {
    WriteText(stdout, HelpText());
    return std::fflush(stdout) == 0 ? kExitOk : kExitError;
  }
  if (options.version) {
    std::fputs("pikorem-cli " PIKOREM_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitError;
  }
  if (options.history) return PrintHistory(options);
  static char buffer[kOutputBufferSize];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  // Every run is recorded, however it ends.
  // A scheduled run has no one watching: it tells its end as --notify does.
  RunKeeper keeper(options.notify || options.scheduled ? NewDesktopNotifier() : nullptr);
  int status = kExitError;
  try {
    status = RunBackup(options, keeper);
  } catch (const std::exception& error) {
    PrintError(Say("エラーのため中断しました: ", "stopped by an error: ") + error.what());
  }
  return keeper.Finish(status);
}

}  // namespace pikorem::cli
