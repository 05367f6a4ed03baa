// One run per destination across the two programs: a console run does not
// start while another run (here, this process) holds its destination.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_fixture.h"

namespace pikorem::testing {
namespace {

class CliLock : public CliFixture {};

TEST_F(CliLock, ADestinationInUseStopsTheRunWithTwo) {
  LockAttempt held = box_.fs().LockFolder("E:\\Backup");
  ASSERT_TRUE(held.lock) << held.status.message();
  const CliResult refused = RunWithIni();
  EXPECT_EQ(refused.exit_code, 2) << refused.err;
  EXPECT_NE(refused.err.find("E:\\Backup"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(box_.Exists("E:\\Backup\\ImageDir"));

  held.lock.reset();
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg"), "one");
}

}  // namespace
}  // namespace pikorem::testing
