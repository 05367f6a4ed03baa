// The scan and the listing with workers against the sequential ones, which are
// the reference: the same tree, the same listing and the same monitor calls
// that a user sees (statuses, pumps and reports) in the same order, also when
// the stop comes at any pump of the scan or of the listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "common/sandbox.h"
#include "engine/file_tree.h"
#include "engine/path_list.h"
#include "engine/recording_monitor.h"
#include "engine/worker_pool.h"

namespace pikorem::testing {
namespace {

struct SearchOutcome {
  // What the monitor shows (how often the stop flag is asked is not shown).
  std::vector<std::string> calls;
  std::vector<std::string> listing;
  std::vector<std::string> tree;  // one line per node, pre-order

  bool operator==(const SearchOutcome&) const = default;
};

void Describe(const TFileInfo& node, int depth, std::vector<std::string>& out) {
  out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::string(node.Name()) +
                " attr=" + std::to_string(node.Attr()) + " time=" + std::to_string(node.Time()) +
                " children=" + std::to_string(node.ChildCount()));
  for (int i = 0; i < node.ChildCount(); ++i) Describe(*node.Child(i), depth + 1, out);
}

class ParallelSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several levels, an empty folder, hidden names, blanks, and folders
    // with many entries (more than a worker reads in one go).
    for (int d = 0; d < 3; ++d) {
      const std::string dir = "D:\\T\\d" + std::to_string(d);
      for (int f = 0; f < 12; ++f) box.WriteFile(dir + "\\f" + std::to_string(f) + ".jpg", "x");
      box.WriteFile(dir + "\\deeper\\still\\z.gif", "z");
      box.WriteFile(dir + "\\.hidden", "h");
    }
    box.MakeDir("D:\\T\\empty");
    box.WriteFile("D:\\T\\with blank.txt", "b");
#ifndef _WIN32
    // Names that a path cannot hold: listed, never entered or asked about, and
    // the folder reported.
    std::filesystem::create_directories(box.Host("D:\\T\\d2") + "/odd:folder");
    std::ofstream(box.Host("D:\\T\\d2") + "/odd:folder/inside.jpg") << "i";
    std::ofstream(box.Host("D:\\T\\d0") + "/back\\slash.jpg") << "s";
#endif
    std::error_code error;
    std::filesystem::create_directory_symlink(box.Host("D:\\T"), box.Host("D:\\T\\d1\\up"), error);
  }

  // Scans and lists D:\T with `jobs` (1: no workers); the stop flag is set in
  // pump number `stop_at` (0: never).
  SearchOutcome Search(int jobs, int stop_at) {
    RecordingMonitor monitor;
    monitor.on_pump = [&](int pump) {
      if (pump == stop_at) monitor.stop = true;
    };
    std::unique_ptr<WorkerPool> pool;
    if (jobs > 1) pool = std::make_unique<WorkerPool>(jobs);
    TFileInfo tree;
    tree.CreateTree("D:\\T", box.fs(), monitor, pool.get());
    PathList list;
    tree.MakeList(list, box.fs(), monitor, pool.get());
    SearchOutcome outcome{monitor.calls, list.ToVector(), {}};
    Describe(tree, 0, outcome.tree);
    // The root's time is the moment of the scan.
    outcome.tree.front().erase(outcome.tree.front().find(" time="));
    return outcome;
  }

  Sandbox box;
};

TEST_F(ParallelSearchTest, WorkersGiveTheSameTreeListingAndCalls) {
  const SearchOutcome reference = Search(1, 0);
  ASSERT_GT(reference.listing.size(), 50u);
#ifndef _WIN32
  ASSERT_EQ(std::count(reference.calls.begin(), reference.calls.end(),
                       "ReportFailure:folder|D:\\T\\d2\\odd:folder"),
            1);
#endif
  for (int jobs : {2, 3, 8}) {
    EXPECT_EQ(Search(jobs, 0), reference) << jobs << " jobs";
  }
}

TEST_F(ParallelSearchTest, StopAtAnyPumpGivesTheSameTreeListingAndCalls) {
  RecordingMonitor counter;
  {
    TFileInfo tree;
    tree.CreateTree("D:\\T", box.fs(), counter);
    PathList list;
    tree.MakeList(list, box.fs(), counter);
  }
  ASSERT_GT(counter.pumps, 50);
  for (int stop_at = 1; stop_at <= counter.pumps; ++stop_at) {
    SCOPED_TRACE("stop in pump " + std::to_string(stop_at));
    const SearchOutcome reference = Search(1, stop_at);
    EXPECT_EQ(Search(3, stop_at), reference);
  }
}

TEST_F(ParallelSearchTest, AnErrorInThePumpLeavesNoWorkerBehind) {
  // The monitor's error goes through the scan and the listing to the caller;
  // the workers' reads are finished or dropped before it gets there.
  for (int fail_at : {1, 20, 60}) {
    RecordingMonitor monitor;
    monitor.on_pump = [&](int pump) {
      if (pump == fail_at) throw std::runtime_error("window error");
    };
    WorkerPool pool(3);
    TFileInfo tree;
    PathList list;
    EXPECT_THROW(
        {
          tree.CreateTree("D:\\T", box.fs(), monitor, &pool);
          tree.MakeList(list, box.fs(), monitor, &pool);
        },
        std::runtime_error)
        << fail_at;
  }
}

}  // namespace
}  // namespace pikorem::testing
