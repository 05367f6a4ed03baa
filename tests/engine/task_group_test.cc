// The tasks of a group on a shared worker pool: the group outlives none of
// them, waits only for its own, and wakes its owner for what they hand back.
#include "engine/task_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/worker_pool.h"
#include "support/mutex.h"

namespace pikorem::testing {
namespace {

TEST(TaskGroupTest, TheGroupGoesOnlyAfterItsLastTask) {
  WorkerPool pool(3);
  for (int tasks : {1, 7, 40}) {
    std::vector<int> ran(static_cast<std::size_t>(tasks), 0);
    {
      TaskGroup group(pool);
      for (int i = 0; i < tasks; ++i) {
        group.Run([&ran, i] {
          // Still busy when the group's scope ends.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          ran[static_cast<std::size_t>(i)] = 1;
        });
      }
    }
    EXPECT_EQ(ran, std::vector<int>(static_cast<std::size_t>(tasks), 1)) << tasks << " tasks";
  }
}

TEST(TaskGroupTest, AGroupMayBeDestroyedTheMomentItsWaitReturns) {
  // A task that touched the group after telling its end (say, woke the owner
  // after releasing the lock) would race with its destruction here: the
  // ThreadSanitizer build sees it within these rounds.
  WorkerPool pool(2);
  for (int round = 0; round < 2000; ++round) {
    auto group = std::make_unique<TaskGroup>(pool);
    for (int i = 0; i < 1 + round % 3; ++i) group->Run([] {});
    group.reset();
  }
}

TEST(TaskGroupTest, WaitsOnlyForItsOwnTasks) {
  WorkerPool pool(2);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  TaskGroup other(pool);
  other.Run([released] { released.wait(); });  // held until this group is through
  int mine = 0;
  {
    TaskGroup group(pool);
    group.Run([&mine] { mine = 1; });
    group.Wait();
    EXPECT_EQ(mine, 1);
  }
  release.set_value();
  other.Wait();
}

TEST(TaskGroupTest, TheOwnerIsWokenForEachResultAndForTheEnd) {
  WorkerPool pool(2);
  TaskGroup group(pool);
  constexpr int kResults = 50;
  std::vector<int> results;  // under group.mutex()
  for (int i = 0; i < kResults; ++i) {
    group.Run([&group, &results, i] {
      MutexLock lock(group.mutex());
      results.push_back(i);
      group.Changed();
    });
  }
  {
    MutexLock lock(group.mutex());
    while (results.size() < kResults) group.WaitForChange();
    // The count of running tasks drops to nothing in the end, which wakes too.
    while (group.Busy()) group.WaitForChange();
  }
  MutexLock lock(group.mutex());
  std::sort(results.begin(), results.end());
  for (int i = 0; i < kResults; ++i) EXPECT_EQ(results[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace pikorem::testing
