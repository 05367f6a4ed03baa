// One copy phase: every found entry to its destination path, under the
// conflict policy selected at that moment, one result-log line per outcome.
// The object holds what the phase knows while it runs (its folders, the
// destinations it wrote to) and lives as long as the phase.
//
// The run's thread keeps the documented loop: the stop test, the status and
// the pump of each entry, then the parameters read afresh, which settle the
// entry's order (OrderFor). The file work of the order (CopyEntry) runs right
// there in the sequential engine, or on a worker (CopyPipeline); either way its
// outcome is reported on the run's thread in the found list's order (Report),
// so the result log is the same.
//
// copy_phase.cc: the loop; conflict_policy.cc: one entry's file work under its
// policy; copy_report.cc: the outcomes, failures and the phase's end.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/destination_locks.h"
#include "engine/phase_folders.h"
#include "engine/reached_folders.h"
#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace pikorem {

class BackupEngine;
class FileServices;
class ParamModel;
class PathList;
class RunMonitor;
class WorkerPool;
struct CopyOrder;
struct CopyOutcome;
struct RunSummary;

class CopyPhase {
 public:
  // `engine` maps the destination paths; `summary` receives the counts (its
  // search-phase figures are kept); `started` is when the run began.
  CopyPhase(const BackupEngine& engine, ParamModel& params, FileServices& fs, RunMonitor& monitor,
            const PathList& found, DestinationLocks& locks, RunSummary& summary,
            std::chrono::steady_clock::time_point started);
  CopyPhase(const CopyPhase&) = delete;
  CopyPhase& operator=(const CopyPhase&) = delete;

  // The whole phase, with `workers` doing the file work (none: on this thread).
  void Run(WorkerPool* workers);

  // How many copies may be in flight with `workers` workers.
  static std::size_t FilesInFlight(int workers);

 private:
  // The folder an entry's target goes to (a numbered name goes to the same).
  struct TargetFolder {
    std::string path;
    Status failure;        // why it could not be made
    bool assumed = false;  // not asked about: made or seen earlier in this phase
  };

  // Entry `k` of the found list, `source`, as the parameters settle it now
  // (right after its pump), into `order` (reusing its room).
  void OrderFor(std::size_t k, const std::string& source, CopyOrder& order);
  // The file work of one entry; on any thread (no monitor call).
  void CopyEntry(const CopyOrder& order, CopyOutcome& outcome);
  // The order's destination, held by this run (made first when missing):
  // true with the lock in `held`; otherwise false, and a copy's failure with
  // the reason in `outcome`.
  bool HoldDestination(const CopyOrder& order, const HeldLock*& held, CopyOutcome& outcome);
  // Whether `target` (below `held`) is there, into `there`, asked of its
  // folder reached as the writes reach it; false, with the copy's failure in
  // `outcome`, for a link on the way.
  bool TargetThere(const HeldLock& held, const std::string& target, bool& there,
                   CopyOutcome& outcome);
  // Copies the order's source to `target` in `folder`, below the held
  // destination; an assumed folder that is gone after all is made again.
  void CopyTo(const CopyOrder& order, const HeldLock& held, const std::string& target,
              const TargetFolder& folder, CopyOutcome& outcome);

  // Fails the copy to `target` with `failure`; a full volume stops the phase.
  void FailFull(CopyOutcome& outcome, const std::string& target, const Status& failure);

  // Reports one entry's outcome on the run's thread: its lines, failures and
  // progress step.
  void Report(const CopyOrder& order, const CopyOutcome& outcome);
  // Logs a failed copy to `target` and reports `reason`.
  void FailCopy(const std::string& target, const std::string& reason);
  // The phase's last step; runs however the loop ended.
  void Finish();

  const BackupEngine& engine_;
  ParamModel& params_;
  FileServices& fs_;
  RunMonitor& monitor_;
  const PathList& found_;
  DestinationLocks& locks_;
  RunSummary& summary_;
  const std::chrono::steady_clock::time_point started_;
  PhaseFolders folders_;
  ReachedFolders reached_;
  // Destination folders written to (to be made durable at the end).
  std::vector<std::string> written_destinations_;
  // The targets this phase wrote, by their name as a case-insensitive file
  // system reads it: the entry that wrote it first and the name's exact hash.
  // A later entry of another source that lands on one of them is a
  // collision (two files made one on a FAT stick), not a target that was
  // there before.
  struct Written {
    std::size_t index;
    std::uint64_t exact;
  };
  Mutex written_mutex_;
  std::unordered_map<std::uint64_t, Written> written_ GUARDED_BY(written_mutex_);
  std::atomic<bool> wrote_any_{false};  // written_ is not empty
  // True when `order`'s target is a file this phase wrote for another source.
  bool LandsOnAWrittenTarget(const CopyOrder& order);
  // Remembers what `outcome` wrote (on the run's thread).
  void RememberWritten(const CopyOrder& order, const CopyOutcome& outcome);

  // Set by the first copy that finds the destination full: no copy begins
  // after it (the copies in flight finish).
  std::atomic<bool> full_{false};
};

// A target's name hashed as a file system that folds case reads it
// (name_fold.h, '/' as '\'), and as written.
std::uint64_t FoldedKey(std::string_view target);
std::uint64_t ExactKey(std::string_view target);

// The reason of a failed copy: the side that failed, then the system's reason.
std::string ReasonOf(const Status& failure);

}  // namespace pikorem
