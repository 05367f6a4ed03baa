// The copies in flight of a copy phase with workers. The run's thread hands
// out each entry in the found list's order; a worker does its file work; the
// outcomes are reported back on the run's thread in the same order. An entry
// waits to be handed out while a copy in flight could change its outcome (the
// names it touches, TargetClaims) or while as many copies as allowed are in
// flight. A job's outcome is reported within a keep-alive interval of its
// being done and every job before it too, whatever is still copied behind
// it. Once the run stops, no job begins but the one handed out last (the
// announced entry, which the sequential loop still handles); the ones begun
// finish and are reported, the others are dropped unreported.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/copy_order.h"
#include "engine/target_claims.h"
#include "engine/task_group.h"
#include "support/thread_annotations.h"

namespace pikorem {

class WorkerPool;

class CopyPipeline {
 public:
  struct Job {
    CopyOrder order;
    TargetClaims::Claim claim;
    CopyOutcome outcome;
    std::exception_ptr error;  // what the file work threw, thrown again when reported
    // Its place among the jobs handed out (set by Hand).
    std::size_t sequence = 0;
    // Not begun: the run stopped first (set by the worker before `done`).
    bool dropped = false;
    // Through with: set by the worker under the pipeline's lock (so what it
    // wrote is seen by whoever sees this set), or before the job is handed
    // out when it has no file work.
    bool done = false;
  };

  // `work` runs on the workers; `report` on the run's thread, one job at a
  // time, in order; `keep_alive` while the run's thread waits (the window's
  // message pump, so that a slow file does not stop the window), and tells
  // whether the run is to stop (the stop flag after the pump).
  CopyPipeline(WorkerPool& workers, std::size_t limit, std::function<void(Job&)> work,
               std::function<void(Job&)> report, std::function<bool()> keep_alive);
  // Waits for every job handed out (without reporting it).
  ~CopyPipeline();
  CopyPipeline(const CopyPipeline&) = delete;
  CopyPipeline& operator=(const CopyPipeline&) = delete;

  // A job to fill and hand out: one reported earlier, cleared, where there is
  // one (its texts keep their room).
  std::unique_ptr<Job> NewJob();

  // Hands out `job` to the workers, reporting the jobs ahead of it that must
  // be finished first. A job that is done already (no file work) only waits
  // for its turn to be reported.
  void Hand(std::unique_ptr<Job> job);

  // Reports the finished jobs at the head of the line; with `all`, waits for
  // every job and reports it.
  void ReportFinished(bool all);

  // Waits for every job handed out, reporting none (an error is on its way).
  void WaitAll();

  // The run stops: of the jobs handed out, only those begun and the last one
  // handed out (or being handed out) are done; the others are dropped.
  void Stop() LOCKS_EXCLUDED(tasks_.mutex());

 private:
  // Gives the jobs handed out since the last batch to a worker, which does
  // them one after another: one wake of a worker for several small files.
  void Flush();

  // Waits for the job at the head of the line, and for `want` jobs of the
  // line to be done, then reports the head.
  void ReportHead(std::size_t want);
  // True when the head is done and the run's thread need not wait for more.
  bool HeadReady(const Job& head) EXCLUSIVE_LOCKS_REQUIRED(tasks_.mutex());
  bool Done(const Job& job) LOCKS_EXCLUDED(tasks_.mutex());

  // On a worker: whether `job` is to be done (not dropped by a stop), and
  // telling that it is through.
  bool Begins(const Job& job) LOCKS_EXCLUDED(tasks_.mutex());
  void Finished(Job& job) LOCKS_EXCLUDED(tasks_.mutex());

  static constexpr std::size_t kNobodyWaits = static_cast<std::size_t>(-1);
  static constexpr std::size_t kNoJob = static_cast<std::size_t>(-1);

  const std::size_t limit_;
  // How many jobs go to a worker at once: the line's share of one worker, so
  // that small files do not cost a wake of a thread each (half of it wakes
  // threads a third more often), and few enough that every worker has some.
  const std::size_t batch_size_;
  std::function<void(Job&)> work_;
  std::function<void(Job&)> report_;
  std::function<bool()> keep_alive_;
  std::size_t handed_ = 0;  // jobs handed out so far, the one being handed out included
  // The jobs handed out and not reported yet, in order (the run's thread only).
  std::deque<std::unique_ptr<Job>> line_;
  std::vector<std::unique_ptr<Job>> spare_;  // reported, for NewJob (the run's thread only)
  TargetClaims claims_;
  std::vector<Job*> batch_;  // handed out, not given to a worker yet
  // The tasks that do the batches; its lock guards what the workers tell.
  TaskGroup tasks_;
  std::size_t done_ GUARDED_BY(tasks_.mutex()) = 0;  // jobs done and not reported yet
  // How many done jobs the run's thread waits for (kNobodyWaits: it does not
  // wait): a worker wakes it only then, or once the last task returns.
  std::size_t want_ GUARDED_BY(tasks_.mutex()) = kNobodyWaits;
  // Set once the run stops; `spared_` is the sequence of the job that still
  // runs then if it has not begun.
  bool stopped_ GUARDED_BY(tasks_.mutex()) = false;
  std::size_t spared_ GUARDED_BY(tasks_.mutex()) = kNoJob;
};

}  // namespace pikorem
