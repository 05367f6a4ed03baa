// The backup run behind the main window: search phase, destination mapping and
// copy phase. Works with any run monitor and file services; the main window's
// start command (R2Click) forwards to Run().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/file_tree.h"

namespace pikorem {

class FileServices;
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
  bool Run();

  // The search phase alone (fills the found list, copies nothing); refused like
  // Run while a run is in progress.
  bool Search();

  bool Running() const { return running_; }

  // The copy phase over the monitor's found list. Before its final status it
  // makes every destination it wrote to durable; a destination that cannot be
  // made durable is logged as "<destination> :コピー失敗!!" and counted as a
  // failed copy.
  void CopyFiles();

  // Destination mapping; all parameters are read at the moment of the call.
  std::string MakeDestPath(const std::string& source) const;    // before normalisation
  std::string NormalDestPath(const std::string& source) const;  // "\\" -> "\"
  std::string GetTypeFolder(const std::string& source) const;
  static std::string GetDriveFolder(const std::string& drive);

  // Failed copies ("コピー失敗!!" lines) of the last copy phase.
  int FailedCopies() const { return failed_copies_; }

  TFileInfo& FileInfo() { return file_info_; }

 private:
  // Steps 1 to 7 of a run: the search phase that fills the found list.
  void SearchPhase();
  // Matches one source folder's listing against the filter and fills the found list.
  void FilterEntries(const PathList& entries, const std::vector<std::string>& filter);
  // Copies `source` to `target` and logs the outcome.
  void CopyOne(const std::string& source, const std::string& target);
  // The copy phase's last step; runs however the loop ended.
  void FinishCopy();

  ParamModel& params_;
  FileServices& fs_;
  RunMonitor& monitor_;
  TFileInfo file_info_;
  bool running_ = false;
  int jobs_;
  // The workers of the run in progress; none for the sequential engine.
  std::unique_ptr<WorkerPool> workers_;
  int failed_copies_ = 0;
  // Destination folders written to in this copy phase (to be made durable).
  std::vector<std::string> written_destinations_;
};

}  // namespace pikorem
