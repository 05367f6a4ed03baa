// The backup run behind the main window: search phase, destination mapping and
// copy phase. Works with any run monitor and file services; the main window's
// start command (R2Click) forwards to Run().
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/file_tree.h"
#include "engine/path_list.h"
#include "engine/run_summary.h"
#include "support/file_services.h"
#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace pikorem {

class ParamModel;
class RunMonitor;
class WorkerPool;
struct CopyOrder;
struct CopyOutcome;

class BackupEngine {
 public:
  BackupEngine(ParamModel& params, FileServices& fs, RunMonitor& monitor);
  ~BackupEngine();
  BackupEngine(const BackupEngine&) = delete;
  BackupEngine& operator=(const BackupEngine&) = delete;

  // How many threads do the file work of a run: 1 is the sequential engine
  // (everything on the caller's thread, the reference); more start that many
  // workers for each run, while the caller's thread keeps the documented loop
  // and its reports. Values are kept between 1 and kMaxJobs; a change applies
  // from the next run on.
  void set_jobs(int jobs);
  int jobs() const { return jobs_; }

  // A whole run: search phase then copy phase. Returns false, doing nothing,
  // when a run is already in progress (a nested start request is refused).
  // One run at a time writes a destination: the run holds the lock of its
  // destination folder (FileServices::LockFolder) for its life, and throws
  // Error, before it touches anything, when another run of either program
  // holds it or the folder cannot be locked. A destination that is missing
  // is made and locked by the copy phase before anything is written to it.
  // Nothing is written to a destination the run does not hold, and nothing
  // through a link below it (FileServices::CopyFileBelow).
  bool Run();

  // What a search phase does with the entries it keeps.
  enum class FoundEntries {
    kKept,      // into the found list, for a copy phase or a window to show
    kToldOnly,  // only told to the monitor: Found() stays empty, so a search
                // that just prints its entries holds no copy of them
  };
  // The search phase alone (fills the found list, copies nothing); refused like
  // Run while a run is in progress.
  bool Search(FoundEntries found = FoundEntries::kKept);

  bool Running() const { return running_; }

  // The found list: the entries the last search phase kept, in their order,
  // each with the age the search saw (PathList::kNoAge: ask the file) and a
  // mark when its name cannot be written in a path. The copy phase walks it;
  // a window shows it by index. Emptied when the next search phase starts.
  const PathList& Found() const { return found_; }
  // Replaces the found list with `paths` (ages unknown, no marks): a copy
  // phase run by itself over given entries. The monitor is not told.
  void SetFound(const std::vector<std::string>& paths);

  // The copy phase over the found list. Before its final status it
  // makes every destination it wrote to durable; a destination that cannot be
  // made durable is logged as "<destination> :コピー失敗!!" and counted as a
  // failed copy. Every failed line is followed by the monitor's ReportFailure
  // with the reason. Each folder it writes to is first cleared of the stale
  // temporary files of killed runs (once per folder). An entry whose name the
  // search phase found unwritable in a path, and a destination path with a ':'
  // after its drive, fail without touching the file system. A destination
  // that another run holds is not written (its copies fail).
  void CopyFiles();

  // Destination mapping; all parameters are read at the moment of the call.
  std::string MakeDestPath(const std::string& source) const;    // before normalisation
  std::string NormalDestPath(const std::string& source) const;  // "\\" -> "\"
  // NormalDestPath into `dest`, reusing its room (once per found entry).
  void NormalDestPathInto(const std::string& source, std::string& dest) const;
  std::string GetTypeFolder(const std::string& source) const;
  static std::string GetDriveFolder(const std::string& drive);

  // What the last run (or copy phase run by itself) did; its copy phase
  // tells the monitor (ShowSummary) after its final status.
  const RunSummary& Summary() const { return summary_; }

  // Failed copies ("コピー失敗!!" lines) of the last copy phase.
  int FailedCopies() const { return failed_copies_; }
  // Source folders and folders below them that the last search phase could
  // not read, and entries of them whose attributes it could not read (each
  // reported to the monitor with its reason).
  int UnreadableFolders() const { return unreadable_folders_; }
  // Folders of the destination whose leftover temporary files the last copy
  // phase could not clear (each reported to the monitor with its reason).
  int UnclearedFolders() const { return uncleared_count_; }

  TFileInfo& FileInfo() { return file_info_; }

 private:
  // Steps 1 to 7 of a run: the search phase that fills the found list.
  void SearchPhase(FoundEntries found);
  // Matches one source folder's listing against the filter and fills the found list.
  void FilterEntries(const PathList& entries, const std::vector<std::string>& filter,
                     FoundEntries found);
  // How many copies may be in flight with `workers` workers.
  static std::size_t FilesInFlight(int workers);
  // Entry `k` of the found list, `source`, as the parameters settle it now
  // (right after its pump), into `order` (reusing its room).
  void OrderFor(std::size_t k, const std::string& source, CopyOrder& order);
  // MakeDestPath into `dest`.
  void MakeDestPathInto(const std::string& source, std::string& dest) const;
  // The file work of one entry; on any thread (no monitor call).
  void CopyEntry(const CopyOrder& order, CopyOutcome& outcome);
  // The folder an entry's target goes to (a numbered name goes to the same).
  struct TargetFolder {
    std::string path;
    Status failure;        // why it could not be made
    bool assumed = false;  // not asked about: made or seen earlier in this copy phase
  };
  // Copies the order's source to `target` in `folder`, below the held
  // destination; an assumed folder that is gone after all is made again.
  void CopyTo(const CopyOrder& order, const HeldLock& held, const std::string& target,
              const TargetFolder& folder, CopyOutcome& outcome);
  // True the first time the copy phase writes to (or makes) `folder`.
  bool FirstWriteTo(const std::string& folder) LOCKS_EXCLUDED(folders_mutex_);
  // Clears the leftovers of killed runs from `folder` before the first write
  // to it. A failure (no descriptors left, a folder that cannot be read) is
  // kept: a later write to the folder tries again, and so does the end of the
  // copy phase, which reports what still fails (ClearFailedFolders).
  void ClearLeftovers(const std::string& folder) LOCKS_EXCLUDED(folders_mutex_);
  void ClearFailedFolders() LOCKS_EXCLUDED(folders_mutex_);
  // Whether this copy phase has made `folder` or seen it exist; RememberFolder
  // tells it so (`made`: by this copy phase, which counts as its first write).
  bool KnownFolder(const std::string& folder) LOCKS_EXCLUDED(folders_mutex_);
  void RememberFolder(const std::string& folder, bool made) LOCKS_EXCLUDED(folders_mutex_);
  // Reports one entry's outcome on the run's thread: its lines, failures and
  // progress step.
  void Report(const CopyOrder& order, const CopyOutcome& outcome);
  // Logs a failed copy to `target` and reports `reason`.
  void FailCopy(const std::string& target, const std::string& reason);
  // The reason of a failed copy: the side that failed, then the system's reason.
  std::string ReasonOf(const Status& failure) const;
  // The copy phase's last step; runs however the loop ended.
  void FinishCopy();

  // The lock of destination folder `folder` for this run, taken when not yet
  // tried: kHeld (`held` receives it), kHeldElsewhere (another run holds it),
  // kMissing (no such folder: tried again once it is made, so not kept) or
  // kFailed (it cannot be locked; `failure` says why). On any thread.
  enum class DestinationLock { kHeld, kHeldElsewhere, kMissing, kFailed };
  DestinationLock LockDestination(const std::string& folder, const HeldLock** held, Status* failure)
      LOCKS_EXCLUDED(locks_mutex_);
  // The order's destination, held by this run (made first when missing):
  // true with the lock in `held`; otherwise false, and a copy's failure with
  // the reason in `outcome`.
  bool HoldDestination(const CopyOrder& order, const HeldLock*& held, CopyOutcome& outcome);
  void ReleaseDestinations() LOCKS_EXCLUDED(locks_mutex_);

  ParamModel& params_;
  FileServices& fs_;
  RunMonitor& monitor_;
  TFileInfo file_info_;
  bool running_ = false;
  int jobs_;
  // The workers of the run in progress; none for the sequential engine.
  std::unique_ptr<WorkerPool> workers_;
  int failed_copies_ = 0;
  int unreadable_folders_ = 0;
  int uncleared_count_ = 0;
  RunSummary summary_;
  // When the run (or the copy phase run by itself) began.
  std::chrono::steady_clock::time_point started_;
  // Destination folders written to in this copy phase (to be made durable).
  std::vector<std::string> written_destinations_;
  // The destination folders tried for their lock in this run; a null lock
  // when it was not taken (`held_elsewhere` says whether another run has it,
  // `failure` why it could not be taken otherwise).
  struct TriedLock {
    std::string folder;
    std::unique_ptr<HeldLock> lock;
    bool held_elsewhere = false;
    Status failure;
  };
  Mutex locks_mutex_;  // the copies' threads ask for the locks
  std::vector<TriedLock> destination_locks_ GUARDED_BY(locks_mutex_);
  // What this copy phase knows of the folders it writes to: made or seen to
  // exist (`known`), made or cleared of stale temporary files (`written`).
  // Changed under folders_mutex_, read without it through last_folder_.
  struct PhaseFolder {
    std::atomic<bool> known{false};
    std::atomic<bool> written{false};
  };
  using PhaseFolders = std::unordered_map<std::string, PhaseFolder>;
  Mutex folders_mutex_;
  // Which folders it holds is guarded; an entry stays where it is until the
  // phase ends.
  PhaseFolders phase_folders_ GUARDED_BY(folders_mutex_);
  // Folders whose leftovers could not be cleared yet.
  std::set<std::string> uncleared_folders_ GUARDED_BY(folders_mutex_);
  // The folder of phase_folders_ asked about last: the files of one folder
  // come one after another, so that most questions about it do not take
  // folders_mutex_. Set under the lock; none once the phase ends.
  std::atomic<const PhaseFolders::value_type*> last_folder_{nullptr};
  // The facts of `folder` when it is the one asked about last; null otherwise.
  const PhaseFolder* LastFolder(const std::string& folder) const;
  // Forgets the folders' facts (while no copy runs).
  void NewFolderPhase() LOCKS_EXCLUDED(folders_mutex_);
  // The found list (Found()). The ages let "overwrite when newer" ask the
  // file system about the target alone.
  PathList found_;
};

}  // namespace pikorem
