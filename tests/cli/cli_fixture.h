// A sandbox with a settings file for a typical console run: pictures enabled,
// two source folders with one picture each, destination E:\Backup.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "common/sandbox.h"

#ifndef _WIN32
#include <unistd.h>

#include "common/unprivileged.h"
#endif

namespace pikorem::testing {

class CliFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Set("Source", "Image", "On");
    Set("Source", "Dir", "C:\\One, C:\\Two");
    Set("Dest", "Dir", "E:\\Backup");
    Set("Dest", "Same", "3");  // overwrite
    box_.MakeDir("E:\\Backup");
    box_.WriteFile("C:\\One\\a.jpg", "one");
    box_.WriteFile("C:\\One\\notes.txt", "not a picture");
    box_.WriteFile("C:\\Two\\b.JPG", "two");
  }

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(box_.fs().WriteProfileString(box_.SettingsFile(), section, key, value).ok());
  }

  // The settings file as a host path.
  std::string Ini() const { return box_.Host(box_.SettingsFile()); }

  CliResult Run(std::vector<std::string> args) {
    CliOptions options;
    options.args = std::move(args);
    return RunCli(options);
  }

  CliResult RunWithIni(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--ini", Ini()};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }

#ifndef _WIN32
  // Why the console runner cannot run as nobody on this sandbox (nothing when
  // it can): a folder on the way to the sandbox that nobody may not enter, or
  // no place for a copy of the program that nobody may run. The sandbox is
  // opened to everyone first.
  std::optional<std::string> WhyNobodyCannotRun() {
    if (::geteuid() != 0) return "needs root to run the console runner as the user nobody";
    OpenToEveryone(box_.root());
    if (auto unreachable = WhyNobodyCannotReach(box_.root())) return unreachable;
    std::string why_not;
    if (ProgramForNobody(PIKOREM_CLI_PATH, why_not).empty()) return why_not;
    return std::nullopt;
  }
#endif

  Sandbox box_;
};

// Standard error with the elapsed time of the summary line, which varies,
// written as "<time>".
inline std::string Timeless(const std::string& err) {
  static const std::regex elapsed(
      "(、|, )[0-9]+(\\.[0-9] 秒| 分 [0-9]+ 秒| 時間 [0-9]+ 分 [0-9]+ 秒|\\.[0-9] s| min [0-9]+ s"
      "| h [0-9]+ min [0-9]+ s)\n");
  return std::regex_replace(err, elapsed, "$1<time>\n");
}

}  // namespace pikorem::testing
