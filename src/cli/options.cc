#include "cli/options.h"

#include <string>

#include "engine/engine_settings.h"
#include "engine/worker_pool.h"
#include "support/system_text.h"

namespace pikorem::cli {

namespace {

constexpr std::string_view kIniEquals = "--ini=";
constexpr std::string_view kJobsEquals = "--jobs=";

bool SetIni(Options& options, std::string value, std::string& error) {
  if (options.ini) {
    error = SystemText("--ini が2回指定されています (--ini given twice)");
    return false;
  }
  if (value.empty()) {
    error = SystemText("--ini のファイル名が空です (--ini needs a file name)");
    return false;
  }
  options.ini = std::move(value);
  return true;
}

bool SetJobs(Options& options, const std::string& value, std::string& error) {
  if (options.jobs) {
    error = SystemText("--jobs が2回指定されています (--jobs given twice)");
    return false;
  }
  options.jobs = ParseJobs(value);
  if (!options.jobs) {
    const std::string most = std::to_string(kMaxJobs);
    error = SystemText("--jobs には 1 から ") + most +
            SystemText(" の数を指定してください (--jobs ") + "needs a number from 1 to " + most +
            "): " + value;
    return false;
  }
  return true;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& options = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--dry-run") {
      options.dry_run = true;
    } else if (arg == "--ini") {
      if (i + 1 >= args.size()) {
        result.error = SystemText("--ini の後にファイル名がありません (--ini needs a file name)");
        return result;
      }
      if (!SetIni(options, args[++i], result.error)) return result;
    } else if (arg.starts_with(kIniEquals)) {
      if (!SetIni(options, arg.substr(kIniEquals.size()), result.error)) return result;
    } else if (arg == "--jobs") {
      if (i + 1 >= args.size()) {
        result.error = SystemText("--jobs の後に数がありません (--jobs needs a number)");
        return result;
      }
      if (!SetJobs(options, args[++i], result.error)) return result;
    } else if (arg.starts_with(kJobsEquals)) {
      if (!SetJobs(options, arg.substr(kJobsEquals.size()), result.error)) return result;
    } else if (arg.starts_with("-")) {
      result.error = SystemText("不明なオプションです (unknown option): ") + arg;
      return result;
    } else {
      result.error = SystemText("余分な引数です (unexpected argument): ") + arg;
      return result;
    }
  }
  return result;
}

}  // namespace pikorem::cli
