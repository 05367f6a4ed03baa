/*
 * Turns the argument list into an Options value in one pass from left to right, stopping at the
 * first argument it cannot accept. Plain switches set a flag; --ini and --jobs take a value from
 * the next argument or after an equals sign, and both spellings meet in SetIni and SetJobs, so the
 * same checks hold for either. Combinations are judged after the loop, once the flags are all
 * known.
 */
#include "cli/options.h"

#include <string>

#include "engine/engine_settings.h"
#include "engine/worker_pool.h"
#include "support/system_text.h"

namespace pikorem::cli {

namespace {

constexpr std::string_view kIniEquals = "--ini=";
constexpr std::string_view kJobsEquals = "--jobs=";

Status UsageError(std::string message) { return Status::Failure(0, std::move(message)); }

Status SetIni(Options& options, std::string value) {
  // The optional itself records that the option was seen, so a repeat is refused even when the
  // values agree or the spellings differ, as in --ini a --ini=a.
  if (options.ini) return UsageError(Say("--ini が2回指定されています", "--ini given twice"));
  // Reached by a bare --ini= and by an empty argument after --ini.
  if (value.empty()) {
    return UsageError(Say("--ini のファイル名が空です", "--ini needs a file name"));
  }
  options.ini = std::move(value);
  return Status();
}

Status SetJobs(Options& options, const std::string& value) {
  if (options.jobs) {
    return UsageError(Say("--jobs が2回指定されています", "--jobs given twice"));
  }
  options.jobs = ParseJobs(value);
  if (!options.jobs) {
    const std::string most = std::to_string(kMaxJobs);
    return UsageError(CurrentLanguage() == Language::kJapanese
                          ? SystemText("--jobs には 1 から ") + most +
                                SystemText(" の数を指定してください: ") + value
                          : "--jobs needs a number from 1 to " + most + ": " + value);
  }
  return Status();
}

}  // namespace

Status ParseOptions(const std::vector<std::string>& args, Options& options) {
  // Flags left from an earlier parse are dropped. After a failure, what was set before the bad
  // argument stays in options.
  options = Options();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--dry-run") {
      options.dry_run = true;
    } else if (arg == "--no-space-check") {
      options.no_space_check = true;
    } else if (arg == "--scheduled") {
      options.scheduled = true;
    } else if (arg == "--schedule-show") {
      options.schedule_show = true;
    } else if (arg == "--schedule-install") {
      options.schedule_install = true;
    } else if (arg == "--schedule-remove") {
      options.schedule_remove = true;
    } else if (arg == "--history") {
      options.history = true;
    } else if (arg == "--notify") {
      options.notify = true;
    } else if (arg == "--ini") {
      if (i + 1 >= args.size()) {
        return UsageError(Say("--ini の後にファイル名がありません", "--ini needs a file name"));
      }
      // The ++i consumes the value, so the loop never reads it as an option: --ini --dry-run names
      // a file called --dry-run and asks for no dry run.
      if (Status status = SetIni(options, args[++i]); !status.ok()) return status;
    } else if (arg.starts_with(kIniEquals)) {
      if (Status status = SetIni(options, arg.substr(kIniEquals.size())); !status.ok()) {
        return status;
      }
    } else if (arg == "--jobs") {
      if (i + 1 >= args.size()) {
        return UsageError(Say("--jobs の後に数がありません", "--jobs needs a number"));
      }
      if (Status status = SetJobs(options, args[++i]); !status.ok()) return status;
    } else if (arg.starts_with(kJobsEquals)) {
      if (Status status = SetJobs(options, arg.substr(kJobsEquals.size())); !status.ok()) {
        return status;
      }
    } else if (arg.starts_with("-")) {
      // A switch with a value, such as --dry-run=1, ends here too, because switches are compared
      // whole.
      return UsageError(Say("不明なオプションです: ", "unknown option: ") + arg);
    } else {
      return UsageError(Say("余分な引数です: ", "unexpected argument: ") + arg);
    }
  }
  // Each bool adds 0 or 1: --scheduled with --schedule-show gives 2 and is refused, while
  // --scheduled given twice still gives 1.
  const int schedule_commands = options.scheduled + options.schedule_show +
                                options.schedule_install + options.schedule_remove;
  if (schedule_commands > 1 || (schedule_commands > 0 && options.dry_run)) {
    return UsageError(
        Say("--scheduled、--schedule-show、--schedule-install、--schedule-remove、"
            "--dry-run はどれか1つだけ指定できます",
            "--scheduled, --schedule-show, --schedule-install, --schedule-remove "
            "and --dry-run go one at a time"));
  }
  return Status();
}

}  // namespace pikorem::cli
