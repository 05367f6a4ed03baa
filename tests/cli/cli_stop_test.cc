#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "cli/cli_fixture.h"

namespace pikorem::testing {
namespace {

// The part of the last line after its last carriage return: what a terminal
// shows once the progress line has been redrawn over.
std::string LastShownLine(const CliResult& r) {
  const std::vector<std::string> lines = r.ErrLines();
  if (lines.empty()) return "";
  const std::string& last = lines.back();
  const std::size_t cr = last.rfind('\r');
  return cr == std::string::npos ? last : last.substr(cr + 1);
}

class CliStop : public CliFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    CliFixture::SetUp();
    // Enough files that the run is still busy long after its first status.
    for (int d = 0; d < 60; ++d) {
      for (int f = 0; f < 50; ++f) {
        box_.WriteFile("C:\\Big\\d" + std::to_string(d) + "\\f" + std::to_string(f) + ".jpg", "x");
      }
    }
    Set("Source", "Dir", "C:\\Big");
  }
};

TEST_P(CliStop, SignalStopsTheRunWithStatusThree) {
  CliOptions options;
  options.args = {"--ini", Ini()};
  options.stderr_on_terminal = true;
  CliProcess process(options);
  // On a terminal the progress line appears with the first status.
  ASSERT_TRUE(process.WaitForErr("Tree created:"));
  process.Signal(GetParam());
  const CliResult r = process.Finish();
  EXPECT_EQ(r.exit_code, 3) << r.err;
  EXPECT_EQ(LastShownLine(r), "中止しました!!") << r.err;
  EXPECT_NE(r.err.find("検索中 "), std::string::npos) << r.err;
  EXPECT_LT(r.OutLines().size(), 3000u);
}

TEST_P(CliStop, EveryCopyBeforeTheStopIsInTheLog) {
  // Standard output is a pipe, as under a scheduler: the first result line
  // arrives while the run goes on, and after the stop the log names exactly
  // the files that were copied.
  CliOptions options;
  options.args = {"--ini", Ini()};
  CliProcess process(options);
  ASSERT_TRUE(process.WaitForOut(" :コピーOK\n"));
  process.Signal(GetParam());
  const CliResult r = process.Finish();
  EXPECT_EQ(r.exit_code, 3) << r.err;
  EXPECT_EQ(r.ErrLines().back(), "中止しました!!");

  namespace fs = std::filesystem;
  std::set<std::string> copied;
  const fs::path backup = box_.Host("E:\\Backup");
  for (const auto& entry : fs::recursive_directory_iterator(backup)) {
    // The destination's run lock is no copied file.
    if (!entry.is_regular_file() || entry.path().filename() == ".pikorem-lock") continue;
    std::string line = "E:\\Backup\\" + entry.path().lexically_relative(backup).string();
    std::replace(line.begin(), line.end(), '/', '\\');
    copied.insert(line + " :コピーOK");
  }
  const std::vector<std::string> lines = r.OutLines();
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), copied);
  EXPECT_EQ(lines.size(), copied.size());
  EXPECT_LT(copied.size(), 3000u);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliStop, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SIGTERM ? "Term" : "Interrupt";
                         });

}  // namespace
}  // namespace pikorem::testing
