// The backup run behind the main window: search phase, destination mapping and
// copy phase. Works with any run monitor and file services; the main window's
// start command (R2Click) forwards to Run().
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/destination_locks.h"
#include "engine/file_tree.h"
#include "engine/path_list.h"
#include "engine/run_summary.h"
#include "support/file_services.h"

namespace pikorem {

class ParamModel;
class RunMonitor;
class WorkerPool;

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
  // Refusal (refusal.h), before it touches anything, when another run of
  // either program holds it or the folder cannot be locked. A destination that is missing
  // is made and locked by the copy phase before anything is written to it.
  // Nothing is written to a destination the run does not hold, and nothing
  // through a link below it (FileServices::CopyFileBelow).
  // Between its search and its copy phase, a run that would not fit its
  // destination (space_estimate.h) asks the monitor (ConfirmShortSpace) once
  // per such volume; declined, it copies nothing and throws Refusal with
  // engine_texts::ShortSpaceText.
  bool Run();

  // The room the last search phase's files need at most (every file found as
  // if new: `needed`) and the room on the destination's volume (`available`;
  // `known` false when it cannot be told).
  struct SpaceFigures {
    std::uint64_t needed = 0;
    std::uint64_t available = 0;
    bool known = false;
  };
  SpaceFigures SearchedSpace() const;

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

  // Counts of the last run, read from its summary (so that what a program
  // shows and how it ends cannot disagree): failed copies ("コピー失敗!!"
  // lines), source folders and folders below them that the search phase could
  // not read, and folders of the destination whose leftover temporary files
  // the copy phase could not clear (each reported with its reason).
  std::size_t FailedCopies() const { return summary_.failed; }
  std::size_t UnreadableFolders() const { return summary_.unreadable_folders; }
  std::size_t UnclearedFolders() const { return summary_.uncleared_folders; }

  TFileInfo& FileInfo() { return file_info_; }

 private:
  // Steps 1 to 7 of a run: the search phase that fills the found list.
  void SearchPhase(FoundEntries found);
  // Matches one source folder's listing against the filter and fills the found list.
  void FilterEntries(const PathList& entries, const std::vector<std::string>& filter,
                     FoundEntries found);
  // MakeDestPath into `dest`.
  void MakeDestPathInto(const std::string& source, std::string& dest) const;
  // Whether the destination and a source folder are one folder or one lies
  // inside the other, as the system reaches them (whatever their letters).
  bool DestinationMeetsASource() const;
  // Before the copy phase: whether the found list fits the destination, or
  // the monitor says to copy all the same; throws Refusal otherwise.
  void CheckSpace();

  ParamModel& params_;
  FileServices& fs_;
  RunMonitor& monitor_;
  TFileInfo file_info_;
  bool running_ = false;
  int jobs_;
  // The workers of the run in progress; none for the sequential engine.
  std::unique_ptr<WorkerPool> workers_;
  RunSummary summary_;
  // When the run (or the copy phase run by itself) began.
  std::chrono::steady_clock::time_point started_;
  // The destinations this run holds (or tried to).
  DestinationLocks locks_;
  // The bytes of the files the last search phase kept (or told).
  std::uint64_t found_bytes_ = 0;
  // The found list (Found()). The ages let "overwrite when newer" ask the
  // file system about the target alone.
  PathList found_;
};

}  // namespace pikorem
