// Whole runs with workers against the sequential engine, the reference: each
// case is set up twice from scratch and run once by each; the found list, the
// result log with its failure reports and progress steps, the other monitor
// calls and the files left in the destination must be the same, line for line.
// Then a stress run: many small files, several workers, numbered names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "engine/backup_engine.h"
#include "engine/recording_monitor.h"
#include "params/params.h"
#include "support/system_text.h"

namespace pikorem::testing {
namespace {

using Lines = std::vector<std::string>;
namespace stdfs = std::filesystem;

// One engine over its own sandbox.
struct World {
  explicit World(int jobs) {
    params.set_settings_file(box.SettingsFile());
    params.LoadParams();
    box.MakeDir("E:\\Backup");
    EXPECT_TRUE(params.SetDestination("E:\\Backup"));
    params.enabled.fill(false);
    engine.set_jobs(jobs);
  }

  // Acts in the pump of the entry announced as number `entry` of the copy
  // phase ('3/12  ...').
  void AtEntry(int entry, std::function<void()> act) {
    actions[std::to_string(entry) + "/"] = std::move(act);
  }

  Sandbox box;
  ParamModel params{box.fs()};
  RecordingMonitor monitor;
  BackupEngine engine{params, box.fs(), monitor};
  std::map<std::string, std::function<void()>> actions;
};

// What a run left: everything the comparison looks at.
struct RunResult {
  Lines found;
  Lines results;  // AddLog, ReportFailure (with its reason) and StepProgress, in order
  Lines frame;    // every other call but the pumps (waiting may pump more)
  Lines files;    // the destination's files: "path=contents"
  int failed = 0;

  bool operator==(const RunResult&) const = default;
};

Lines FilesBelow(const std::string& host) {
  Lines files;
  for (const auto& entry : stdfs::recursive_directory_iterator(host)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    files.push_back(stdfs::relative(entry.path(), host).string() + "=" + data.str());
  }
  std::sort(files.begin(), files.end());
  return files;
}

RunResult RunIn(World& world) {
  RecordingMonitor& monitor = world.monitor;
  monitor.calls.clear();
  monitor.failures.clear();
  std::string announced;
  monitor.on_status = [&](const std::string& text) { announced = text; };
  monitor.on_pump = [&](int) {
    for (auto& [prefix, act] : world.actions) {
      if (announced.rfind(prefix, 0) == 0 && act) {
        std::function<void()> once = std::move(act);
        act = nullptr;
        once();
      }
    }
  };
  EXPECT_TRUE(world.engine.Run());
  RunResult result;
  result.found = monitor.found;
  std::size_t failure = 0;
  for (const std::string& call : monitor.calls) {
    if (call.rfind("AddLog:", 0) == 0 || call == "StepProgress") {
      result.results.push_back(call);
    } else if (call.rfind("ReportFailure:", 0) == 0) {
      result.results.push_back(call + " because " + monitor.failures.at(failure++).reason);
    } else if (call != "PumpMessages") {
      result.frame.push_back(call);
    }
  }
  result.files = FilesBelow(world.box.Host("E:\\Backup"));
  result.failed = world.engine.FailedCopies();
  return result;
}

struct RunCase {
  const char* name;
  std::function<void(World&)> set_up;
};

void PrintTo(const RunCase& run_case, std::ostream* os) { *os << run_case.name; }

class ParallelRunTest : public ::testing::TestWithParam<RunCase> {};

// One world at a time: on Windows every sandbox has the same drives.
RunResult SetUpAndRun(int jobs, const std::function<void(World&)>& set_up) {
  World world(jobs);
  set_up(world);
  return RunIn(world);
}

TEST_P(ParallelRunTest, WorkersGiveWhatTheSequentialEngineGives) {
  const RunResult reference = SetUpAndRun(1, GetParam().set_up);
  ASSERT_FALSE(reference.results.empty());
  for (int jobs : {2, 8}) {
    const RunResult result = SetUpAndRun(jobs, GetParam().set_up);
    EXPECT_EQ(result.found, reference.found) << jobs << " jobs";
    EXPECT_EQ(result.results, reference.results) << jobs << " jobs";
    EXPECT_EQ(result.frame, reference.frame) << jobs << " jobs";
    EXPECT_EQ(result.files, reference.files) << jobs << " jobs";
    EXPECT_EQ(result.failed, reference.failed) << jobs << " jobs";
  }
}

// Pictures in C:\Src: a.jpg, b.jpg ... with numbered names among them, in two
// folders.
void Pictures(World& w) {
  for (const char* name :
       {"a.jpg", "a_1.jpg", "a_2.jpg", "b.jpg", "B.JPG", "c", "c_1", "d.x.jpg"}) {
    w.box.WriteFile(std::string("C:\\Src\\") + name, std::string("src ") + name, 1600000000);
    w.box.WriteFile(std::string("C:\\Src\\Sub\\") + name, std::string("sub ") + name, 1600000100);
  }
  w.params.source_dir = "C:\\Src";
  w.params.enabled[0] = true;
  w.params.enabled[8] = true;
  w.params.ext_edit[8] = ",";  // the empty item: names without an extension, and folders
}

const std::string kTargets = "E:\\Backup\\ImageDir\\CDrive\\Src\\";

INSTANTIATE_TEST_SUITE_P(
    Table, ParallelRunTest,
    ::testing::Values(RunCase{"OverlappingSourcesNumbered",
                              [](World& w) {
                                Pictures(w);
                                // Every picture below C:\Src\Sub is found twice, and its
                                // extension twice in the filter: four copies of one target.
                                w.params.source_dir = "C:\\Src, C:\\Src\\Sub";
                                w.params.ext_edit[8] = ".jpg , .JPG";
                                w.params.policy = 3;
                              }},
                      RunCase{"NumberedNamesAlreadyThere",
                              [](World& w) {
                                Pictures(w);
                                for (const char* name : {"a.jpg", "a_1.jpg", "a_3.jpg", "a_1_1.jpg",
                                                         "c_1", "Sub\\a_2.jpg", "Sub\\b_1.jpg"}) {
                                  w.box.WriteFile(kTargets + name, std::string("old ") + name);
                                }
                                w.params.policy = 3;
                              }},
                      RunCase{"DoNotCopy",
                              [](World& w) {
                                Pictures(w);
                                w.box.WriteFile(kTargets + "a.jpg", "old");
                                w.box.WriteFile(kTargets + "Sub\\c", "old");
                                w.params.policy = 0;
                              }},
                      RunCase{"OverwriteWhenNewer",
                              [](World& w) {
                                Pictures(w);
                                w.box.WriteFile(kTargets + "a.jpg", "older", 1500000000);
                                w.box.WriteFile(kTargets + "a_1.jpg", "newer", 1700000000);
                                w.box.WriteFile(kTargets + "Sub\\b.jpg", "same", 1600000100);
                                w.params.policy = 1;
                              }},
                      RunCase{"FailuresAmongCopies",
                              [](World& w) {
                                Pictures(w);
                                w.box.MakeDir(kTargets + "b.jpg");  // a folder in the way
                                w.box.WriteFile(kTargets + "Sub", "a file where a folder must go");
                                w.params.policy = 2;
                              }},
                      RunCase{"StopAtTheFirstEntry",
                              [](World& w) {
                                Pictures(w);
                                w.params.policy = 3;
                                w.AtEntry(1, [&w] { w.monitor.SetStopFlag(true); });
                              }},
                      RunCase{"StopHalfWay",
                              [](World& w) {
                                Pictures(w);
                                w.params.policy = 2;
                                w.AtEntry(7, [&w] { w.monitor.SetStopFlag(true); });
                              }},
                      RunCase{"StopAtTheLastEntry",
                              [](World& w) {
                                Pictures(w);
                                w.params.policy = 2;
                                w.AtEntry(18, [&w] { w.monitor.SetStopFlag(true); });
                              }},
                      RunCase{"ParametersChangedInThePump",
                              [](World& w) {
                                Pictures(w);
                                w.params.policy = 2;
                                w.box.MakeDir("E:\\Other");
                                w.AtEntry(3, [&w] { w.params.policy = 3; });
                                w.AtEntry(5, [&w] {
                                  EXPECT_TRUE(w.params.SetDestination("E:\\Other"));
                                  w.params.folder[0] = "Pictures";
                                });
                                w.AtEntry(9, [&w] { w.params.policy = 0; });
                                w.AtEntry(12, [&w] {
                                  EXPECT_TRUE(w.params.SetDestination("E:\\Backup"));
                                  w.params.policy = 3;
                                });
                              }}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Many small files, every one found twice (two overlapping source folders),
// over a destination that holds numbered names already: nothing is lost and
// no two copies end in one file, with workers as with the sequential engine.
TEST(ParallelStressTest, NumberedNamesAndNewerFilesWithManyWorkers) {
  constexpr int kFolders = 8;
  constexpr int kFiles = 30;
  struct Outcome {
    RunResult first;
    Lines first_log;
    RunResult again;
    Lines again_log;
  };
  auto stress = [](int jobs) {
    World w(jobs);
    for (int d = 0; d < kFolders; ++d) {
      for (int f = 0; f < kFiles; ++f) {
        const std::string name = "f" + std::to_string(f % 10) + (f >= 10 ? "_" : "") +
                                 (f >= 10 ? std::to_string(f / 10) : "") + ".jpg";
        w.box.WriteFile("C:\\S\\d" + std::to_string(d) + "\\" + name,
                        std::to_string(d) + "/" + name, 1600000000 + f);
      }
      // Numbered names the destination holds before the run.
      for (const char* old : {"f0.jpg", "f0_1.jpg", "f1_2.jpg", "f2_1_1.jpg"}) {
        w.box.WriteFile("E:\\Backup\\ImageDir\\CDrive\\S\\d" + std::to_string(d) + "\\" + old,
                        "old", 1500000000);
      }
    }
    w.params.source_dir = "C:\\S, C:\\S";
    w.params.enabled[0] = true;
    w.params.policy = 3;
    Outcome outcome;
    outcome.first = RunIn(w);
    outcome.first_log = w.monitor.log;
    // Again with "overwrite when newer" after some sources changed.
    for (int d = 0; d < kFolders; d += 3) {
      w.box.WriteFile("C:\\S\\d" + std::to_string(d) + "\\f3.jpg", "changed", 1700000000);
    }
    w.params.policy = 1;
    outcome.again = RunIn(w);
    outcome.again_log = w.monitor.log;
    return outcome;
  };
  const Outcome reference = stress(1);
  const Outcome result = stress(16);
  EXPECT_EQ(result.first.results, reference.first.results);
  EXPECT_EQ(result.first.files, reference.first.files);

  // Every entry gave one line; no target was written twice; every copy is there
  // with its source's data, and every file that was there before still is.
  const std::size_t entries = 2 * kFolders * kFiles;
  ASSERT_EQ(result.first_log.size(), entries);
  std::set<std::string> targets;
  const std::string ok = SystemText(" :コピーOK");
  for (const std::string& line : result.first_log) {
    ASSERT_TRUE(line.size() > ok.size() &&
                line.compare(line.size() - ok.size(), ok.size(), ok) == 0)
        << line;
    EXPECT_TRUE(targets.insert(line.substr(0, line.size() - ok.size())).second) << line;
  }
  EXPECT_EQ(result.first.files.size(), entries + 4 * kFolders + 1);  // and the run's lock file

  // The second run copies only what changed, as the sequential engine does.
  EXPECT_EQ(result.again.results, reference.again.results);
  EXPECT_EQ(result.again.files, reference.again.files);
  EXPECT_EQ(std::count_if(result.again_log.begin(), result.again_log.end(),
                          [](const std::string& line) { return line.find("f3.jpg") != line.npos; }),
            (kFolders + 2) / 3);
}

}  // namespace
}  // namespace pikorem::testing
