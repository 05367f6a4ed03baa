// Whole runs with workers against the sequential engine, the reference: each
// case is set up twice from scratch and run once by each; the found list, the
// result log with its failure reports and progress steps, the other monitor
// calls and the files left in the destination must be the same, line for line.
// Then a stress run: many small files, several workers, numbered names.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#endif

#include "common/sandbox.h"
#if !defined(_WIN32)
#include "common/fat_image.h"
#include "common/unprivileged.h"
#include "support/status_posix.h"
#endif
#include "engine/backup_engine.h"
#include "engine/recording_monitor.h"
#include "params/params.h"
#include "support/file_services.h"
#include "support/forwarding_file_services.h"
#include "support/status.h"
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
  // What the case needs for the run's life (a mounted image), and the host
  // folder whose files the run leaves (empty: E:\Backup's).
  std::shared_ptr<void> held;
  std::string backup_host;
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
  for (auto it = stdfs::recursive_directory_iterator(host);
       it != stdfs::recursive_directory_iterator(); ++it) {
    const stdfs::directory_entry& entry = *it;
    // Folders as deep as the longest path the system takes are not looked into
    // (a run may make some on its way to a target it cannot write).
    if (entry.path().native().size() + 256 >= 4096) {
      it.disable_recursion_pending();
      continue;
    }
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
  result.files =
      FilesBelow(world.backup_host.empty() ? world.box.Host("E:\\Backup") : world.backup_host);
  result.failed = world.engine.FailedCopies();
  return result;
}

struct RunCase {
  const char* name;
  std::function<void(World&)> set_up;
  // The run stops: an entry handed to a worker and not begun at the stop is
  // dropped, so workers may copy fewer entries than the sequential engine.
  bool stops = false;
};

// The results of each entry: its lines, failures and progress step.
std::vector<Lines> PerEntry(const Lines& results) {
  std::vector<Lines> entries(1);
  for (const std::string& call : results) {
    entries.back().push_back(call);
    if (call == "StepProgress") entries.emplace_back();
  }
  entries.pop_back();
  return entries;
}

// A stopped run with workers gives the reference's results of some entries,
// in order, always the announced one (the last) among them, and copied
// nothing else.
void ExpectStoppedAmong(const RunResult& result, const RunResult& reference, int jobs) {
  const std::vector<Lines> mine = PerEntry(result.results);
  const std::vector<Lines> theirs = PerEntry(reference.results);
  ASSERT_FALSE(mine.empty()) << jobs << " jobs";
  EXPECT_EQ(mine.back(), theirs.back()) << jobs << " jobs";
  std::size_t next = 0;
  for (const Lines& entry : mine) {
    while (next < theirs.size() && theirs[next] != entry) ++next;
    EXPECT_LT(next, theirs.size()) << jobs << " jobs: not in order or not the reference's";
    ++next;
  }
  EXPECT_TRUE(std::includes(reference.files.begin(), reference.files.end(), result.files.begin(),
                            result.files.end()))
      << jobs << " jobs";
  EXPECT_EQ(result.failed, std::count_if(result.results.begin(), result.results.end(),
                                         [](const std::string& call) {
                                           return call.rfind("ReportFailure:copy|", 0) == 0;
                                         }))
      << jobs << " jobs";
}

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
    EXPECT_EQ(result.frame, reference.frame) << jobs << " jobs";
    if (GetParam().stops) {
      ExpectStoppedAmong(result, reference, jobs);
      continue;
    }
    EXPECT_EQ(result.results, reference.results) << jobs << " jobs";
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

#if !defined(_WIN32)
// Folders of 200-byte names below C:\Src, made one step at a time, deeper
// than the longest path the system takes whole (PATH_MAX): a picture named
// `near` in the last folder whose own path the system still takes but whose
// path with the picture's it does not, and a picture `deep` two folders
// further down, in a folder whose path it does not take either.
void DeepTree(World& w, const std::string& near, const std::string& deep) {
  w.box.MakeDir("C:\\Src");
  std::string host = w.box.Host("C:\\Src");
  int folder = ::open(host.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  auto write = [&](const std::string& name, const std::string& data) {
    const int file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ::close(file);
  };
  const std::string level(200, 'd');
  int levels_past = -1;  // levels made since the near picture
  while (levels_past < 2) {
    ASSERT_EQ(::mkdirat(folder, level.c_str(), 0755), 0);
    const int next = ::openat(folder, level.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(next, 0);
    ::close(folder);
    folder = next;
    host += "/" + level;
    if (levels_past >= 0) {
      ++levels_past;
    } else if (host.size() + 1 + near.size() >= PATH_MAX) {
      ASSERT_LT(host.size(), static_cast<std::size_t>(PATH_MAX));
      write(near, "near");
      levels_past = 0;
    }
  }
  write(deep, "deep");
  ::close(folder);
  w.params.source_dir = "C:\\Src";
  w.params.enabled[0] = true;
  w.params.policy = 2;
}

const std::string kNearPicture = std::string(200, 'n') + ".jpg";
#endif

const std::string kTargets = "E:\\Backup\\ImageDir\\CDrive\\Src\\";

// Marks `path` as a temporary file that a killed run left (POSIX: the sticky
// bit, which only an unfinished temporary carries).
void LeftByAKilledRun(World& w, const std::string& path) {
  w.box.WriteFile(path, "half written");
#ifndef _WIN32
  stdfs::permissions(w.box.Host(path), stdfs::perms::sticky_bit, stdfs::perm_options::add);
#endif
}

// Files named like temporaries in the sources, in a category of ".tmp"
// files: one left by a killed run in a folder that is backed up, and, in the
// destination, such names backed up by an earlier run beside a real leftover.
// Every one is backed up; only the leftover in the destination goes.
void NamesOfTemporaries(World& w) {
  for (const char* name : {".pikorem-12-00000000000000ab.tmp", ".pikorem-1-0000000000000001.tmp",
                           ".pikorem-.tmp", "a.tmp", ".x.pikorem-tmp.tmp"}) {
    w.box.WriteFile(std::string("C:\\Src\\") + name, std::string("src ") + name, 1600000000);
    w.box.WriteFile(std::string("C:\\Src\\Sub\\") + name, std::string("sub ") + name, 1600000000);
  }
  LeftByAKilledRun(w, "C:\\Src\\Sub\\.pikorem-7-00000000000000ef.tmp");
  const std::string targets = "E:\\Backup\\OthersDir\\CDrive\\Src\\";
  w.box.WriteFile(targets + ".pikorem-3-0000000000000003.tmp", "backed up before");
  w.box.WriteFile(targets + "Sub\\.pikorem-12-00000000000000ab.tmp", "backed up before");
  LeftByAKilledRun(w, targets + "Sub\\.pikorem-4-0000000000000004.tmp");
  w.params.source_dir = "C:\\Src";
  w.params.enabled[8] = true;
  w.params.ext_edit[8] = ".tmp";
}

// Links in the destination where the copies need folders: the pictures' folder
// leads to another folder of the destination, the drive folder of the files
// without an extension (no type folder) out of the destination. Each of those
// folders holds a file of its own.
void LinksInTheDestination(World& w) {
  Pictures(w);
  w.params.policy = 2;
  w.box.WriteFile("E:\\Backup\\Inside\\keep.txt", "kept");
  w.box.WriteFile("D:\\Outside\\keep.txt", "kept");
  w.box.MakeDir("E:\\Backup\\ImageDir\\CDrive");
#ifndef _WIN32
  stdfs::create_directory_symlink(w.box.Host("E:\\Backup\\Inside"),
                                  w.box.Host("E:\\Backup\\ImageDir\\CDrive\\Src"));
  stdfs::create_directory_symlink(w.box.Host("D:\\Outside"), w.box.Host("E:\\Backup\\CDrive"));
#endif
}

#if !defined(_WIN32)
// Sources that differ only in case ('IMG_0001.JPG', 'img_0001.jpg') backed up
// onto a FAT32 or exFAT image (F:\Backup) under `policy`: one target for two
// sources. Without an image the case runs on E:\Backup (two targets).
void TwoNamesOnAStick(World& w, FatKind kind, int policy) {
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    w.box.WriteFile("C:\\Src\\IMG_000" + n + ".JPG", "upper " + n, 1600000000);
    w.box.WriteFile("C:\\Src\\img_000" + n + ".jpg", "lower " + n, 1600000100);
  }
  w.params.source_dir = "C:\\Src";
  w.params.enabled[0] = true;
  w.params.policy = policy;
  auto stick = std::make_shared<FatImage>(kind, w.box.root());
  if (!stick->mounted()) return;  // said by the explicit test (fat_destination_test.cc)
  w.box.WriteSettings("[Drives]\r\nF=" + stick->folder() + "\r\n");
  w.params.LoadParams();
  w.params.source_dir = "C:\\Src";
  w.params.enabled.fill(false);
  w.params.enabled[0] = true;
  w.params.policy = policy;
  stdfs::create_directories(stick->folder() + "/Backup");
  EXPECT_TRUE(w.params.SetDestination("F:\\Backup"));
  w.backup_host = stick->folder() + "/Backup";
  w.held = stick;
}
#endif

// The destination D:\\Backup is C:\\Src\\Backup under another letter, and a
// source too, which holds a backup of C:\\Src\\A1 from before: the copy of
// C:\\Src\\A1\\big.jpg (the first entry) replaces the file that an entry
// after the pictures of C:\\Src\\A2 reads as its source. One thread copies
// that in the found list's order, whatever the jobs.
#if !defined(_WIN32)  // the drive map's letters
void DestinationInsideASourceUnderAnotherLetter(World& w) {
  w.box.WriteFile("C:\\Src\\A1\\big.jpg", std::string(16 << 20, 'n'), 1600000100);
  for (int i = 0; i < 40; ++i) {
    w.box.WriteFile("C:\\Src\\A2\\p" + std::to_string(i) + ".jpg", "small", 1600000100);
  }
  w.box.WriteFile("C:\\Src\\Backup\\ImageDir\\CDrive\\Src\\A1\\big.jpg", "old backup", 1600000000);
  w.box.WriteSettings("[Drives]\r\nD=" + w.box.Host("C:\\Src") + "\r\n");
  w.params.LoadParams();
  w.params.enabled.fill(false);
  w.params.enabled[0] = true;
  w.params.source_dir = "C:\\Src\\A1, C:\\Src\\A2, C:\\Src\\Backup";
  w.params.policy = 2;
  EXPECT_TRUE(w.params.SetDestination("D:\\Backup"));
  w.backup_host = w.box.Host("C:\\Src\\Backup");
}
#endif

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
                      RunCase{"NamesOfTemporariesOverwritten",
                              [](World& w) {
                                NamesOfTemporaries(w);
                                w.params.policy = 2;
                              }},
                      RunCase{"NamesOfTemporariesNumbered",
                              [](World& w) {
                                NamesOfTemporaries(w);
                                w.params.policy = 3;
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
                              },
                              true},
                      RunCase{"StopHalfWay",
                              [](World& w) {
                                Pictures(w);
                                w.params.policy = 2;
                                w.AtEntry(7, [&w] { w.monitor.SetStopFlag(true); });
                              },
                              true},
                      RunCase{"StopAtTheLastEntry",
                              [](World& w) {
                                Pictures(w);
                                w.params.policy = 2;
                                w.AtEntry(18, [&w] { w.monitor.SetStopFlag(true); });
                              },
                              true},
#if !defined(_WIN32)
                      RunCase{"DestinationInsideASourceUnderAnotherLetter",
                              DestinationInsideASourceUnderAnotherLetter},
                      RunCase{"TwoNamesOneFileOnFat32Overwritten",
                              [](World& w) { TwoNamesOnAStick(w, FatKind::kFat32, 2); }},
                      RunCase{"TwoNamesOneFileOnExfatWhenNewer",
                              [](World& w) { TwoNamesOnAStick(w, FatKind::kExfat, 1); }},
                      RunCase{"TwoNamesOneFileOnExfatNotCopied",
                              [](World& w) { TwoNamesOnAStick(w, FatKind::kExfat, 0); }},
                      RunCase{"TwoNamesOneFileOnFat32Numbered",
                              [](World& w) { TwoNamesOnAStick(w, FatKind::kFat32, 3); }},
                      RunCase{"DeeperThanTheLongestPath",
                              [](World& w) { DeepTree(w, kNearPicture, "deep.jpg"); }},
#endif
                      RunCase{"LinksInTheDestination", LinksInTheDestination},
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

#if !defined(_WIN32)
class DeepTreeTest : public ::testing::TestWithParam<int> {};

// A picture whose path is longer than the system takes whole is found as a
// file, in a folder whose path the system takes or not (the scan and the
// listing reach it through its folders), by both engines. Each gives a line:
// copied where its target's folder is short enough to open, else failed with
// the system's reason, never left out in silence.
TEST_P(DeepTreeTest, PicturesDeeperThanTheLongestPathAreFoundAndHandled) {
  World w(GetParam());
  DeepTree(w, kNearPicture, "deep.jpg");
  const RunResult result = RunIn(w);
  EXPECT_EQ(w.engine.UnreadableFolders(), 0);
  std::set<std::string> names;
  for (const std::string& found : result.found) names.insert(found.substr(found.rfind('\\') + 1));
  EXPECT_EQ(names, (std::set<std::string>{kNearPicture, "deep.jpg"}));
  ASSERT_EQ(w.monitor.log.size(), 2u);
  const std::string failed = SystemText(" :コピー失敗!!");
  for (const std::string& line : w.monitor.log) {
    const bool deep = line.find("\\deep.jpg :") != std::string::npos;
    EXPECT_TRUE(line.ends_with(deep ? failed : SystemText(" :コピーOK"))) << line.substr(0, 80);
  }
  EXPECT_EQ(w.engine.FailedCopies(), 1);
  ASSERT_EQ(w.monitor.failures.size(), 1u);
  EXPECT_EQ(w.monitor.failures[0].reason,
            SystemText("フォルダを作成できません: ") + FromErrno(ENAMETOOLONG).message());
}

INSTANTIATE_TEST_SUITE_P(Jobs, DeepTreeTest, ::testing::Values(1, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Jobs";
                         });
#endif

#if !defined(_WIN32)
// A random tree below C:\Src: pictures, texts and names without an extension
// in random folders, some of which may be listed but not searched (0444, or
// 0644 as chmod -R 644 leaves a folder) or entered but not listed (0311),
// under a random policy over a destination that holds some targets already.
void RandomTree(World& w, unsigned seed) {
  std::mt19937 random(seed);
  const char* const kExtensions[] = {".jpg", ".JPG", ".txt", "", ".gif"};
  std::vector<std::string> folders{"C:\\Src"};
  w.box.MakeDir(folders[0]);
  const int count = 5 + static_cast<int>(random() % 40);
  for (int i = 0; i < count; ++i) {
    const std::string parent = folders[random() % folders.size()];
    if (random() % 4 == 0) {
      folders.push_back(parent + "\\f" + std::to_string(i));
      w.box.MakeDir(folders.back());
      continue;
    }
    const std::string name = "n" + std::to_string(i % 7) + kExtensions[random() % 5];
    w.box.WriteFile(parent + "\\" + name, "data " + std::to_string(i),
                    1600000000 + static_cast<std::time_t>(random() % 3) * 100);
    if (random() % 5 == 0) {
      const std::string rest = parent.substr(3) + "\\" + name;  // after "C:\"
      const bool picture =
          name.ends_with(".jpg") || name.ends_with(".JPG") || name.ends_with(".gif");
      w.box.WriteFile("E:\\Backup\\" + std::string(picture ? "ImageDir\\" : "") + "CDrive\\" + rest,
                      "old", 1600000100);
    }
  }
  w.params.source_dir = "C:\\Src";
  w.params.enabled[0] = true;
  w.params.enabled[8] = random() % 2 == 0;
  w.params.ext_edit[8] = random() % 2 == 0 ? ",.txt" : ".txt";
  w.params.policy = static_cast<int>(random() % 4);
  // The deepest first: a folder's mode is set while it may still be searched.
  for (std::size_t i = folders.size() - 1; i >= 1; --i) {
    const mode_t modes[] = {0444, 0644, 0311};
    const unsigned pick = random() % 6;
    if (pick < 3) ::chmod(w.box.Host(folders[i]).c_str(), modes[pick]);
  }
}

// The same random trees, run by the sequential engine and with workers, give
// the same run: found list, log, failures with their reasons, statuses and
// files. As nobody, for whom the permission bits hold.
TEST(ParallelRandomTest, RandomTreesGiveTheSameRunWithAnyNumberOfWorkers) {
  std::string why_not;
  const auto differences = RunAsNobody(
      [] {
        std::string text;
        for (unsigned seed = 1; seed <= 40; ++seed) {
          RunResult reference;
          {
            World w(1);
            RandomTree(w, seed);
            reference = RunIn(w);
          }
          const int jobs = seed % 2 == 0 ? 2 : 8;
          World w(jobs);
          RandomTree(w, seed);
          const RunResult result = RunIn(w);
          if (result.found != reference.found) text += "seed " + std::to_string(seed) + ": found\n";
          if (result.results != reference.results) {
            text += "seed " + std::to_string(seed) + ": results\n";
          }
          if (result.frame != reference.frame) text += "seed " + std::to_string(seed) + ": frame\n";
          if (result.files != reference.files) text += "seed " + std::to_string(seed) + ": files\n";
        }
        return text;
      },
      why_not);
  if (!differences) GTEST_SKIP() << why_not;
  EXPECT_EQ(*differences, "");
}
#endif

#ifndef _WIN32
// Nothing is written through a link below the destination, with one job as
// with many: every copy below one fails with the reason, and the folders the
// links lead to keep what they held. The destination folder itself may be a
// link: the run writes to the folder it leads to (as the destination is
// taken, the one it led to when the run took it).
TEST(DestinationLinksTest, NothingIsWrittenThroughALinkInTheDestination) {
  for (int jobs : {1, 8}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    World w(jobs);
    LinksInTheDestination(w);
    const RunResult result = RunIn(w);
    EXPECT_EQ(FilesBelow(w.box.Host("D:\\Outside")), Lines{"keep.txt=kept"});
    EXPECT_EQ(FilesBelow(w.box.Host("E:\\Backup\\Inside")), Lines{"keep.txt=kept"});
    EXPECT_EQ(result.files, (Lines{".pikorem-lock=", "Inside/keep.txt=kept"}));
    // Twelve pictures, and the files without an extension and the folders
    // each twice (found by two items of the filter).
    ASSERT_EQ(w.monitor.failures.size(), 24u);
    EXPECT_EQ(result.failed, 24);
    const std::string link = LinkInDestinationReason();
    for (const auto& failure : w.monitor.failures) {
      EXPECT_NE(failure.reason.find(link), std::string::npos)
          << failure.path << ": " << failure.reason;
    }
  }
  for (int jobs : {1, 8}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs, the destination a link");
    World w(jobs);
    Pictures(w);
    w.params.policy = 2;
    stdfs::create_directory_symlink(w.box.Host("E:\\Backup"), w.box.Host("E:\\Link"));
    ASSERT_TRUE(w.params.SetDestination("E:\\Link"));
    const RunResult result = RunIn(w);
    EXPECT_EQ(result.files.size(), 17u);  // every file copied, and the lock file
    for (const auto& failure : w.monitor.failures) {
      EXPECT_EQ(failure.reason.find(LinkInDestinationReason()), std::string::npos);
    }
  }
}

#endif

#ifndef _WIN32
// Random trees: sources in a few folders (numbered names among them), some
// targets there before the run, a random policy, and links in the destination
// where copies need folders, to folders inside the destination and outside
// it. One job and several give the same run, and nothing reaches the folder
// outside.
void RandomWorld(World& w, unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const char* const kFolders[] = {"C:\\S", "C:\\S\\a", "C:\\S\\a\\b", "C:\\S\\c", "C:\\S\\d"};
  const char* const kNames[] = {"p.jpg", "p_1.jpg", "q.JPG", "r.gif", "r_2.gif", "n", "n_1"};
  const std::string kTop = "E:\\Backup\\ImageDir\\CDrive";
  for (int file = 0, files = 4 + static_cast<int>(pick(20)); file < files; ++file) {
    const std::string folder = kFolders[pick(std::size(kFolders))];
    const std::string name = kNames[pick(std::size(kNames))];
    w.box.WriteFile(folder + "\\" + name, folder + name,
                    1600000000 + 2 * static_cast<long>(pick(3)));
    if (pick(3) == 0) {
      // A target there already, older, as old or newer.
      w.box.WriteFile(kTop + folder.substr(2) + "\\" + name, "old",
                      1600000000 - 2 + 2 * static_cast<long>(pick(3)));
    }
  }
  w.box.WriteFile("E:\\Backup\\Inside\\keep.gif", "kept");
  w.box.WriteFile("D:\\Outside\\keep.gif", "kept");
  // Links where target folders go (their parents made first).
  for (int link = 0, links = static_cast<int>(pick(3)); link < links; ++link) {
    const std::string folder = kTop + std::string(kFolders[pick(std::size(kFolders))]).substr(2);
    const std::string host = w.box.Host(folder);
    if (stdfs::exists(stdfs::symlink_status(host))) continue;
    const std::string parent = host.substr(0, host.rfind('/'));
    // A folder already made holds targets: the link takes another's place only.
    if (stdfs::exists(host)) continue;
    stdfs::create_directories(parent);
    stdfs::create_directory_symlink(w.box.Host(pick(2) == 0 ? "E:\\Backup\\Inside" : "D:\\Outside"),
                                    host);
  }
  w.params.source_dir = pick(4) == 0 ? "C:\\S, C:\\S\\a" : "C:\\S";
  w.params.enabled[0] = true;
  w.params.enabled[8] = pick(2) == 0;
  w.params.ext_edit[8] = ",";
  w.params.policy = static_cast<int>(pick(4));
}

TEST(ParallelRandomTest, RandomTreesWithLinksInTheDestinationGiveTheSameRun) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunResult reference;
    {
      World w(1);
      RandomWorld(w, seed);
      reference = RunIn(w);
      EXPECT_EQ(FilesBelow(w.box.Host("D:\\Outside")), Lines{"keep.gif=kept"});
    }
    World w(8);
    RandomWorld(w, seed);
    EXPECT_EQ(RunIn(w), reference);
    EXPECT_EQ(FilesBelow(w.box.Host("D:\\Outside")), Lines{"keep.gif=kept"});
  }
}
#endif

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

// A monitor for stops from outside the run's thread, as a signal gives them:
// `requested` may be set on any thread; `seen_and_pumped` tells that the run's
// thread has seen the stop and pumped after it (so it acted on it).
class OutsideStopMonitor : public RecordingMonitor {
 public:
  std::atomic<bool> requested{false};
  std::atomic<bool> seen_and_pumped{false};
  std::atomic<std::size_t> lines{0};

  bool StopFlag() const override {
    const bool stop = RecordingMonitor::StopFlag() || requested.load();
    if (stop) seen_.store(true);
    return stop;
  }
  void PumpMessages() override {
    if (seen_.load()) seen_and_pumped.store(true);
    RecordingMonitor::PumpMessages();
  }
  void AddLog(const std::string& line) override {
    RecordingMonitor::AddLog(line);
    lines.fetch_add(1);
  }

 private:
  mutable std::atomic<bool> seen_{false};
};

// File services whose copies wait at a gate: `hold` is asked for each copy on
// its thread (true: the run's thread) and may wait.
class CopyGate : public ForwardingFileServices {
 public:
  CopyGate(FileServices& real, std::function<void(const std::string& source, bool run_thread)> hold)
      : ForwardingFileServices(real),
        hold_(std::move(hold)),
        run_thread_(std::this_thread::get_id()) {}

  Status CopyFile(const std::string& source, const std::string& target) override {
    hold_(source, std::this_thread::get_id() == run_thread_);
    return inner().CopyFile(source, target);
  }
  // The copy phase writes below the destination it holds.
  Status CopyFileBelow(const HeldLock& held, const std::string& source,
                       const std::string& target) override {
    hold_(source, std::this_thread::get_id() == run_thread_);
    return inner().CopyFileBelow(held, source, target);
  }

 private:
  std::function<void(const std::string&, bool)> hold_;
  const std::thread::id run_thread_;
};

// Waits until `done` holds, or a long while (a fault shows as a failed
// expectation then, not as a hung test); true when it held.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 20000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// One folder of `count` small pictures, found in the folder's order, copied
// with policy 2 by `jobs` threads over `gate`.
struct GatedWorld {
  GatedWorld(int jobs, int count, std::function<void(GatedWorld&, const std::string&, bool)> hold)
      : gate(box.fs(), [this, hold](const std::string& source, bool run_thread) {
          hold(*this, source, run_thread);
        }) {
    for (int f = 0; f < count; ++f) {
      box.WriteFile("C:\\Src\\f" + std::to_string(f) + ".jpg", "data " + std::to_string(f));
    }
    params.set_settings_file(box.SettingsFile());
    params.LoadParams();
    box.MakeDir("E:\\Backup");
    EXPECT_TRUE(params.SetDestination("E:\\Backup"));
    params.enabled.fill(false);
    params.enabled[0] = true;
    params.source_dir = "C:\\Src";
    params.policy = 2;
    engine.set_jobs(jobs);
  }

  // The log's targets must be the destination's files, each with its source's
  // data, in the found list's order.
  void ExpectLogIsWhatWasCopied() {
    const std::string ok = SystemText(" :コピーOK");
    std::vector<std::size_t> order;
    for (const std::string& line : monitor.log) {
      ASSERT_TRUE(line.ends_with(ok)) << line;
      const std::string target = line.substr(0, line.size() - ok.size());
      const std::string name = target.substr(target.rfind('\\') + 1);
      const std::string source = "C:\\Src\\" + name;
      EXPECT_EQ(box.ReadFile(target), box.ReadFile(source));
      order.push_back(static_cast<std::size_t>(
          std::find(monitor.found.begin(), monitor.found.end(), source) - monitor.found.begin()));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
    std::size_t files = 0;
    for (const auto& entry :
         stdfs::recursive_directory_iterator(box.Host("E:\\Backup\\ImageDir"))) {
      files += entry.is_regular_file();
    }
    EXPECT_EQ(files, monitor.log.size());
  }

  Sandbox box;
  CopyGate gate;
  ParamModel params{box.fs()};
  OutsideStopMonitor monitor;
  BackupEngine engine{params, gate, monitor};
};

class ParallelStopTest : public ::testing::TestWithParam<int> {};

// A stop from outside (Ctrl+C, SIGTERM) while the first copy is in progress:
// every copy in progress finishes, the entry announced last is still handled,
// and nothing else begins, however many entries were handed to the workers.
TEST_P(ParallelStopTest, NoCopyBeginsAfterTheStop) {
  const int jobs = GetParam();
  std::mutex mutex;
  std::vector<std::string> begun;
  GatedWorld world(jobs, 300, [&](GatedWorld& w, const std::string& source, bool run_thread) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      begun.push_back(source);
    }
    w.monitor.requested.store(true);
    // A worker's copy lasts until the run's thread has acted on the stop; the
    // run's thread cannot wait for itself.
    if (!run_thread) {
      EXPECT_TRUE(WaitFor([&w] { return w.monitor.seen_and_pumped.load(); }));
    }
  });
  EXPECT_TRUE(world.engine.Run());
  EXPECT_EQ(world.monitor.status, SystemText("中止しました!!"));
  ASSERT_EQ(world.monitor.found.size(), 300u);
  EXPECT_GE(world.monitor.log.size(), 1u);
  // The copies in progress (at most one per worker) and the announced entry.
  EXPECT_LE(world.monitor.log.size(), static_cast<std::size_t>(jobs) + 1);
  EXPECT_EQ(begun.size(), world.monitor.log.size());
  world.ExpectLogIsWhatWasCopied();
}

// A file's line is logged once it and every file before it are done, while a
// long copy behind them goes on: the copy of the sixth entry lasts until the
// five before it are in the log.
TEST_P(ParallelStopTest, TheLogDoesNotWaitForALongCopyBehindIt) {
  bool logged_first = false;
  GatedWorld world(GetParam(), 9, [&](GatedWorld& w, const std::string& source, bool) {
    if (source != w.monitor.found.at(5)) return;
    logged_first = WaitFor([&w] { return w.monitor.lines.load() >= 5; });
  });
  EXPECT_TRUE(world.engine.Run());
  EXPECT_TRUE(logged_first);
  EXPECT_EQ(world.monitor.log.size(), 9u);
  world.ExpectLogIsWhatWasCopied();
}

INSTANTIATE_TEST_SUITE_P(Jobs, ParallelStopTest, ::testing::Values(1, 2, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Jobs";
                         });

#if !defined(_WIN32)
// File services that note, for every folder read, attribute query and copy
// made on a thread other than the run's, whether the stop signals are blocked
// there.
class SignalMaskProbe : public ForwardingFileServices {
 public:
  explicit SignalMaskProbe(FileServices& real)
      : ForwardingFileServices(real), run_thread_(pthread_self()) {}

  std::unique_ptr<DirSearch> Search(const std::string& dir) override {
    Note("Search " + dir);
    return inner().Search(dir);
  }
  void FolderBits(const std::string& dir, std::span<const std::string_view> names,
                  std::span<std::uint8_t> bits) override {
    Note("FolderBits " + dir);
    inner().FolderBits(dir, names, bits);
  }
  Status CopyFile(const std::string& source, const std::string& target) override {
    Note("CopyFile " + source);
    return inner().CopyFile(source, target);
  }
  Status CopyFileBelow(const HeldLock& held, const std::string& source,
                       const std::string& target) override {
    Note("CopyFile " + source);
    return inner().CopyFileBelow(held, source, target);
  }

  int calls_elsewhere() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_elsewhere_;
  }
  Lines unblocked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return unblocked_;
  }

 private:
  void Note(const std::string& call) {
    if (pthread_equal(pthread_self(), run_thread_)) return;
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_elsewhere_;
    if (sigismember(&mask, SIGINT) != 1 || sigismember(&mask, SIGTERM) != 1) {
      unblocked_.push_back(call);
    }
  }

  const pthread_t run_thread_;
  std::mutex mutex_;
  int calls_elsewhere_ = 0;
  Lines unblocked_;
};

// Ctrl+C and SIGTERM go to a thread that does not block them: the handler's
// stop flag is the run's thread's, so no worker may take one, whatever it does
// (reading folders, asking attributes, copying).
TEST(ParallelSignalsTest, WorkersBlockTheStopSignals) {
  sigset_t open_mask;
  sigemptyset(&open_mask);
  sigset_t before;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &open_mask, &before), 0);
  Sandbox box;
  for (int d = 0; d < 4; ++d) {
    for (int f = 0; f < 20; ++f) {
      box.WriteFile("C:\\Src\\d" + std::to_string(d) + "\\f" + std::to_string(f) + ".jpg", "x");
    }
  }
  SignalMaskProbe probe(box.fs());
  ParamModel params(box.fs());
  params.set_settings_file(box.SettingsFile());
  params.LoadParams();
  box.MakeDir("E:\\Backup");
  ASSERT_TRUE(params.SetDestination("E:\\Backup"));
  params.enabled.fill(false);
  params.enabled[0] = true;
  params.source_dir = "C:\\Src";
  params.policy = 2;
  RecordingMonitor monitor;
  BackupEngine engine(params, probe, monitor);
  engine.set_jobs(8);
  EXPECT_TRUE(engine.Run());
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  EXPECT_EQ(monitor.log.size(), 80u);
  EXPECT_GT(probe.calls_elsewhere(), 0);
  EXPECT_EQ(probe.unblocked(), Lines{});
}
#endif
// Hundreds of sources named like temporary files, with one and with many
// workers: every file logged as copied is in the destination, the leftovers
// of a killed run in it are gone, and a second run that writes to the same
// folders deletes nothing.
TEST(ParallelStressTest, FilesNamedLikeTemporariesAreAllKept) {
  constexpr int kFolders = 3;
  constexpr int kFiles = 100;
  for (int jobs : {1, 8}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    World w(jobs);
    std::set<std::string> leftovers;
    for (int d = 0; d < kFolders; ++d) {
      const std::string folder = "\\d" + std::to_string(d) + "\\";
      for (int f = 0; f < kFiles; ++f) {
        char name[64];
        std::snprintf(name, sizeof name, ".pikorem-%d-%016x.tmp", 10 + d, f);
        w.box.WriteFile("C:\\S" + folder + name, name, 1600000000);
      }
      const std::string leftover =
          "E:\\Backup\\OthersDir\\CDrive\\S" + folder + ".pikorem-5-00000000000000ff.tmp";
      LeftByAKilledRun(w, leftover);
      leftovers.insert(leftover);
    }
    w.params.source_dir = "C:\\S";
    w.params.enabled[8] = true;
    w.params.ext_edit[8] = ".tmp";
    w.params.policy = 2;
    const RunResult first = RunIn(w);
    const std::string ok = SystemText(" :コピーOK");
    ASSERT_EQ(w.monitor.log.size(), std::size_t{kFolders * kFiles});
    for (const std::string& line : w.monitor.log) {
      ASSERT_TRUE(line.ends_with(ok)) << line;
      const std::string target = line.substr(0, line.size() - ok.size());
      const std::string name = target.substr(target.rfind('\\') + 1);
      EXPECT_EQ(w.box.ReadFile(target), name) << target;
    }
#ifndef _WIN32
    for (const std::string& leftover : leftovers) {
      EXPECT_FALSE(stdfs::exists(w.box.Host(leftover))) << leftover;
    }
#endif
    // One new file in each folder, the rest unchanged: the run writes to
    // every folder again (and clears it first), copies the new files only,
    // and every file stays.
    for (int d = 0; d < kFolders; ++d) {
      w.box.WriteFile("C:\\S\\d" + std::to_string(d) + "\\new.tmp", "new", 1600000000);
    }
    w.params.policy = 1;
    const RunResult again = RunIn(w);
    EXPECT_EQ(w.monitor.log.size(), std::size_t{kFolders});
    Lines expected = first.files;
    for (int d = 0; d < kFolders; ++d) {
      const stdfs::path added = "OthersDir/CDrive/S/d" + std::to_string(d) + "/new.tmp";
      expected.push_back(added.lexically_normal().make_preferred().string() + "=new");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(again.files, expected);
  }
}

}  // namespace
}  // namespace pikorem::testing
