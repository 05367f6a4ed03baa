// The cost of the run history in one run of 100,000 files: the result log of
// 100,000 lines kept as the run goes (the console runner keeps one for the
// history; the windows keep theirs anyway), its text made at the end, then the
// log written and the record appended (RecordRun); five rounds. Built with
// `make bench`: `build/bin/pikorem-history-bench [FOLDER]` (a host folder,
// default /tmp/pikorem-bench/record, removed at the end). Figures only.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "front/log_text.h"
#include "front/result_log.h"
#include "history/run_recording.h"
#include "support/file_services.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int kFiles = 100000;
  const std::string folder = argc > 1 ? argv[1] : "/tmp/pikorem-bench/record";
  std::filesystem::create_directories(folder);
  const auto fs = pikorem::NewFileServices();
  const std::string settings = fs->FromNativePath(folder + "/Pikorem.Ini");
  if (settings.empty()) {
    std::fprintf(stderr, "%s has no drive path\n", folder.c_str());
    return 2;
  }
  for (int round = 0; round < 5; ++round) {
    const Clock::time_point start = Clock::now();
    pikorem::front::ResultLog log;
    for (int i = 0; i < kFiles; ++i) {
      log.Add("T:\\out\\ImageDir\\SDrive\\tree\\folder" + std::to_string(i / 20) + "\\photo" +
              std::to_string(i) + ".jpg :コピーOK");
    }
    log.SetSummary("コピー 100000、最新のまま 0、別名 0、コピーしない 0、失敗 0、12.3 秒");
    const Clock::time_point kept = Clock::now();
    const std::string text = pikorem::front::LogFileText(log);
    const Clock::time_point made = Clock::now();
    pikorem::RunRecord record;
    record.started = 1799004600 + round;
    record.ended = record.started + 12;
    record.summary.copied = kFiles;
    const pikorem::Status recorded = pikorem::RecordRun(*fs, settings, record, text);
    const Clock::time_point written = Clock::now();
    std::printf(
        "log of %d lines kept %.1f ms, its text (%zu bytes) %.1f ms, log file and record "
        "%.1f ms%s\n",
        kFiles, Ms(start, kept), text.size(), Ms(kept, made), Ms(made, written),
        recorded.ok() ? "" : (": " + recorded.message()).c_str());
  }
  std::filesystem::remove_all(folder);
  return 0;
}
