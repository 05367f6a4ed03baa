// The engine over real file services in a sandbox, a real parameter model with
// the sandbox's settings file, and a recording monitor.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "engine/backup_engine.h"
#include "engine/recording_monitor.h"
#include "params/params.h"

namespace pikorem::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    params.set_settings_file(box.SettingsFile());
    params.LoadParams();  // the defaults: no settings but the drive map
  }

  // Replaces the settings file with `text` (the drive map stays) and loads it.
  void LoadSettings(const std::string& text) {
    box.WriteSettings(text);
    params.LoadParams();
  }

  // Creates `folder` and makes it the destination.
  void UseDestination(const std::string& folder) {
    box.MakeDir(folder);
    ASSERT_TRUE(params.SetDestination(folder)) << folder;
  }

  // Enables exactly the given category slots (0..8).
  void EnableOnly(std::initializer_list<int> slots) {
    params.enabled.fill(false);
    for (int slot : slots) params.enabled[static_cast<std::size_t>(slot)] = true;
  }

  Sandbox box;
  ParamModel params{box.fs()};
  RecordingMonitor monitor;
  BackupEngine engine{params, box.fs(), monitor};
};

// The same tests once per engine: the sequential one (1 job, the reference)
// and one with workers. Use with TEST_P and PIKOREM_FOR_EACH_ENGINE.
class EngineJobsTest : public EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  EngineJobsTest() { engine.set_jobs(GetParam()); }
};

inline std::string EngineName(const ::testing::TestParamInfo<int>& info) {
  return info.param == 1 ? "Sequential" : "Workers" + std::to_string(info.param);
}

#define PIKOREM_FOR_EACH_ENGINE(fixture)                              \
  INSTANTIATE_TEST_SUITE_P(Engines, fixture, ::testing::Values(1, 3), \
                           ::pikorem::testing::EngineName)

// An even second in 2020 (a DOS time holds seconds in steps of two).
inline constexpr std::time_t kBaseTime = 1600000000;

}  // namespace pikorem::testing
