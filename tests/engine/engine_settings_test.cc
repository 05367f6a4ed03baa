// The engine's own key in the settings file: the number of jobs of a run.
#include "engine/engine_settings.h"

#include <gtest/gtest.h>

#include "common/sandbox.h"
#include "engine/worker_pool.h"

namespace pikorem::testing {
namespace {

TEST(EngineSettingsTest, JobsAreAWholeNumberInRange) {
  EXPECT_EQ(ParseJobs("1"), 1);
  EXPECT_EQ(ParseJobs(" 12 "), 12);
  EXPECT_EQ(ParseJobs("064"), 64);
  EXPECT_EQ(ParseJobs(std::to_string(kMaxJobs)), kMaxJobs);
  for (const char* bad : {"", "0", "65", "1000", "-2", "+2", "2.5", "4x", "x", "1 2"}) {
    EXPECT_EQ(ParseJobs(bad), std::nullopt) << bad;
  }
}

TEST(EngineSettingsTest, JobsComeFromTheEngineSectionElseTheDefault) {
  Sandbox box;
  EXPECT_EQ(ReadJobs(box.fs(), box.SettingsFile()), kDefaultJobs);
  ASSERT_TRUE(box.fs().WriteProfileString(box.SettingsFile(), "Engine", "Jobs", "1").ok());
  EXPECT_EQ(ReadJobs(box.fs(), box.SettingsFile()), 1);
  ASSERT_TRUE(box.fs().WriteProfileString(box.SettingsFile(), "engine", "jobs", "7").ok());
  EXPECT_EQ(ReadJobs(box.fs(), box.SettingsFile()), 7);  // names match in any case
  ASSERT_TRUE(box.fs().WriteProfileString(box.SettingsFile(), "Engine", "Jobs", "many").ok());
  EXPECT_EQ(ReadJobs(box.fs(), box.SettingsFile()), kDefaultJobs);
}

}  // namespace
}  // namespace pikorem::testing
