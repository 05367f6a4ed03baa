// One run per destination across the two programs: a console run does not
// start while another run (here, this process) holds its destination.
#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>

#include "common/unprivileged.h"
#endif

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

#ifndef _WIN32
// As a user who may write to the type folders but not to the destination
// folder itself (no lock file can be made there): a run holds the folder all
// the same, and one that cannot hold it at all does not start.
TEST_F(CliLock, ADestinationWithoutWriteAccessIsHeldOrTheRunStopsWithTwo) {
  box_.MakeDir("E:\\Backup\\ImageDir");
  if (const auto why_not = WhyNobodyCannotRun()) GTEST_SKIP() << *why_not;
  const std::string destination = box_.Host("E:\\Backup");
  ASSERT_EQ(::chmod(destination.c_str(), 0755), 0);
  std::string why_not;
  const auto seen = RunAsNobody(
      [&] {
        LockAttempt held = box_.fs().LockFolder("E:\\Backup");
        if (!held.lock) return "not held: " + held.status.message();
        const CliResult refused = RunWithIni();
        held.lock.reset();
        const CliResult r = RunWithIni();
        return std::to_string(refused.exit_code) + " " + refused.out + "|" + refused.err + "\n" +
               std::to_string(r.exit_code) + " " + r.err;
      },
      why_not);
  if (!seen) GTEST_SKIP() << why_not;
  EXPECT_EQ(Timeless(*seen),
            "2 |pikorem-cli: エラーのため中断しました: 保存先フォルダ "
            "E:\\Backup には別のバックアップが書き込み中です\n\n0 "
            "コピー 2、最新のまま 0、別名 0、コピーしない 0、失敗 0、<time>\nコピー終了!!\n");
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg"), "one");

  ASSERT_EQ(::chmod(destination.c_str(), 0311), 0);
  box_.WriteFile("C:\\One\\new.jpg", "new");
  CliOptions options;
  options.args = {"--ini", Ini()};
  options.unprivileged = true;
  const CliResult refused = RunCli(options);
  EXPECT_EQ(refused.exit_code, 2) << refused.err;
  EXPECT_NE(refused.err.find("E:\\Backup をロックできません: "), std::string::npos) << refused.err;
  EXPECT_FALSE(box_.Exists("E:\\Backup\\ImageDir\\CDrive\\One\\new.jpg"));
}
#endif

}  // namespace
}  // namespace pikorem::testing
