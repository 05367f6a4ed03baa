/*
 * Runs the argument parser over a table of argument lists, each with the outcome it must give. A
 * refused list has to come back with a message; an accepted one has every parsed option compared
 * with its row.
 */
#include <gtest/gtest.h>

#include "cli/options.h"

namespace pikorem::cli {
namespace {

// One argument list, without the program name, and its expected result. Where `valid` is false the
// columns after it are placeholders that are not compared.
struct OptionsCase {
  std::vector<std::string> args;
  bool valid;
  bool help;
  bool dry_run;
  const char* ini;  // nullptr: none
  int jobs = 0;     // 0: none
};

class CliOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(CliOptions, ParsesOrRefuses) {
  const OptionsCase& c = GetParam();
  Options options;
  const Status status = ParseOptions(c.args, options);
  ASSERT_EQ(status.ok(), c.valid) << status.message();
  if (!c.valid) {
    EXPECT_FALSE(status.message().empty());
    return;
  }
  EXPECT_EQ(options.help, c.help);
  EXPECT_EQ(options.dry_run, c.dry_run);
  // Asserted rather than expected: the dereference below is undefined on an empty optional, so a
  // mismatch has to end the test here.
  ASSERT_EQ(options.ini.has_value(), c.ini != nullptr);
  if (c.ini) {
    EXPECT_EQ(*options.ini, c.ini);
  }
  // 0 can mean "none" because the parser refuses `--jobs 0`: no valid row could expect that value.
  ASSERT_EQ(options.jobs.has_value(), c.jobs != 0);
  if (c.jobs) {
    EXPECT_EQ(*options.jobs, c.jobs);
  }
}

// The rows pin the edges of `--jobs`: 1 and 64 pass, 0 and 65 are refused. An option given twice
// is refused even when both values are good, and so are an empty `--ini` value and a bare file
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, CliOptions,
    ::testing::Values(OptionsCase{{}, true, false, false, nullptr},
                      OptionsCase{{"--dry-run"}, true, false, true, nullptr},
                      OptionsCase{{"--ini", "a b.Ini", "--dry-run"}, true, false, true, "a b.Ini"},
                      OptionsCase{{"--ini=E:\\x.Ini"}, true, false, false, "E:\\x.Ini"},
                      // A file name that looks like an option is still the file.
                      OptionsCase{{"--ini", "--dry-run"}, true, false, false, "--dry-run"},
                      OptionsCase{{"-h"}, true, true, false, nullptr},
                      OptionsCase{{"--help", "--dry-run"}, true, true, true, nullptr},
                      OptionsCase{{"--ini"}, false, false, false, nullptr},
                      OptionsCase{{"--ini="}, false, false, false, nullptr},
                      OptionsCase{{"--ini", ""}, false, false, false, nullptr},
                      OptionsCase{{"--ini", "a", "--ini", "b"}, false, false, false, nullptr},
                      OptionsCase{{"--dryrun"}, false, false, false, nullptr},
                      OptionsCase{{"-"}, false, false, false, nullptr},
                      OptionsCase{{"Pikorem.Ini"}, false, false, false, nullptr},
                      OptionsCase{{"--jobs", "1"}, true, false, false, nullptr, 1},
                      OptionsCase{{"--dry-run", "--jobs=64"}, true, false, true, nullptr, 64},
                      OptionsCase{{"--jobs", "8", "--ini", "x"}, true, false, false, "x", 8},
                      OptionsCase{{"--jobs"}, false, false, false, nullptr},
                      OptionsCase{{"--jobs", "0"}, false, false, false, nullptr},
                      OptionsCase{{"--jobs", "65"}, false, false, false, nullptr},
                      OptionsCase{{"--jobs", "two"}, false, false, false, nullptr},
                      OptionsCase{{"--jobs=-1"}, false, false, false, nullptr},
                      OptionsCase{{"--jobs=2", "--jobs=3"}, false, false, false, nullptr}));

}  // namespace
}  // namespace pikorem::cli
