// The backup run: the search phase over every source folder, then the copy phase.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backup_engine.h"
#include "engine/copy_phase.h"
#include "engine/engine_texts.h"
#include "engine/ext_match.h"
#include "engine/path_list.h"
#include "engine/refusal.h"
#include "engine/run_monitor.h"
#include "engine/space_estimate.h"
#include "engine/worker_pool.h"
#include "params/params.h"
#include "support/error.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem {

namespace {

// Marks the engine busy for the life of a run, however the run ends, so that a
// start request arriving inside the run's message pump is refused, and a later
// one is not. The run's workers live as long.
class RunningScope {
 public:
  RunningScope(bool& running, std::unique_ptr<WorkerPool>& workers, int jobs)
      : running_(running), workers_(workers) {
    running_ = true;
    if (jobs > 1) workers_ = std::make_unique<WorkerPool>(jobs);
  }
  ~RunningScope() {
    workers_.reset();
    running_ = false;
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  bool& running_;
  std::unique_ptr<WorkerPool>& workers_;
};

// Lets go of the run's destination locks however the run ends.
class ReleaseAtEnd {
 public:
  explicit ReleaseAtEnd(std::function<void()> release) : release_(std::move(release)) {}
  ~ReleaseAtEnd() { release_(); }
  ReleaseAtEnd(const ReleaseAtEnd&) = delete;
  ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

 private:
  std::function<void()> release_;
};

}  // namespace

BackupEngine::BackupEngine(ParamModel& params, FileServices& fs, RunMonitor& monitor)
    : params_(params), fs_(fs), monitor_(monitor), jobs_(kDefaultJobs), locks_(fs) {}

BackupEngine::~BackupEngine() = default;

void BackupEngine::set_jobs(int jobs) { jobs_ = jobs < 1 ? 1 : jobs > kMaxJobs ? kMaxJobs : jobs; }

bool BackupEngine::Run() {
  if (running_) return false;
  ReleaseAtEnd release([this] { locks_.Release(); });
  // Before anything is touched: a destination that another run writes, or
  // that cannot be locked, stops this one. A missing one is made and locked
  // by the copy phase, before it writes there.
  const std::string destination = params_.destination();
  Status failure;
  switch (locks_.Lock(destination, nullptr, &failure)) {
    case DestinationLocks::State::kHeldElsewhere:
      throw Refusal(engine_texts::DestinationBusyBefore() + destination +
                    engine_texts::DestinationBusyAfter());
    case DestinationLocks::State::kFailed:
      throw Refusal(engine_texts::DestinationBusyBefore() + destination +
                    engine_texts::DestinationUnlockableAfter() + failure.message());
    case DestinationLocks::State::kHeld:
    case DestinationLocks::State::kMissing:
      break;
  }
  RunningScope scope(running_, workers_, jobs_);
  SearchPhase(FoundEntries::kKept);
  CheckSpace();
  CopyFiles();
  monitor_.SetCommandState(true, true, false);
  return true;
}

void BackupEngine::SetFound(const std::vector<std::string>& paths) {
  found_.Clear();
  for (const std::string& path : paths) found_.Add(path);
}

bool BackupEngine::Search(FoundEntries found) {
  if (running_) return false;
  RunningScope scope(running_, workers_, jobs_);
  SearchPhase(found);
  monitor_.SetCommandState(true, true, false);
  return true;
}

bool BackupEngine::DestinationMeetsASource() const {
  // As the system reaches them: on POSIX each letter's folder in the drive map.
  auto native = [this](const std::string& path) {
    std::string host =
        path.empty() || path[0] == '/' ? ReplaceAll(path, "\\", "/") : fs_.ToNativePath(path);
    while (host.size() > 1 && (host.back() == '/' || host.back() == '\\')) host.pop_back();
#if defined(_WIN32)
    host = AsciiUpper(host);
#endif
    return host;
  };
  // One is the other or lies inside it.
  auto meets = [](const std::string& a, const std::string& b) {
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    if (shorter.empty() || longer.compare(0, shorter.size(), shorter) != 0) return false;
    return longer.size() == shorter.size() || shorter.back() == '/' || shorter.back() == '\\' ||
           longer[shorter.size()] == '/' || longer[shorter.size()] == '\\';
  };
  const std::string destination = native(params_.destination());
  if (destination.empty()) return false;
  for (const std::string& folder : params_.SourceFolders()) {
    if (meets(destination, native(folder))) return true;
  }
  return false;
}

BackupEngine::SpaceFigures BackupEngine::SearchedSpace() const {
  SpaceFigures figures;
  figures.needed = found_bytes_;
  figures.known = RoomAt(fs_, params_.destination(), figures.available);
  return figures;
}

void BackupEngine::CheckSpace() {
  // A stopped search copies nothing: there is nothing to ask.
  if (monitor_.StopFlag()) return;
  // Every file as if new is the most the copies can need: when that fits, no
  // target need be asked (an unchanged rerun on a roomy disk costs nothing).
  const std::string destination = params_.destination();
  std::uint64_t available = 0;
  if (RoomAt(fs_, destination, available) && found_bytes_ <= available) return;
  // The pass asks a question per target: the window is pumped and a stop
  // heard on the way, which ends the run as a stop anywhere else does (the
  // copy phase begins no entry after it).
  bool stopped = false;
  const std::vector<VolumeNeed> needs = EstimateByVolume(
      *this, fs_, found_, params_.policy, destination,
      [this] {
        monitor_.PumpMessages();
        return monitor_.StopFlag();
      },
      &stopped);
  if (stopped) return;
  for (const VolumeNeed& volume : needs) {
    if (volume.needed <= volume.available) continue;
    if (monitor_.ConfirmShortSpace(volume.folder, volume.needed, volume.available)) continue;
    monitor_.SetCommandState(true, true, false);
    throw Refusal(engine_texts::ShortSpaceText(volume.needed, volume.available));
  }
}

void BackupEngine::CopyFiles() {
  if (!running_) {
    // A copy phase by itself: its summary has no search phase before it.
    summary_ = {};
    started_ = std::chrono::steady_clock::now();
  }
  const RunSummary searched = summary_;
  summary_ = {};
  summary_.unreadable_folders = searched.unreadable_folders;
  summary_.unreadable_entries = searched.unreadable_entries;
  summary_.missing_sources = searched.missing_sources;
  // CopyFiles may also run by itself, outside a run and its workers. A
  // destination that meets a source is copied by one thread: a copy may read
  // what another one writes under a name the claims cannot tell for the same
  // (another drive letter), and only the found list's order makes that the
  // same every time.
  std::unique_ptr<WorkerPool> own_workers;
  const bool sequential = DestinationMeetsASource();
  WorkerPool* workers = sequential ? nullptr : workers_.get();
  if (workers == nullptr && jobs_ > 1 && !sequential) {
    own_workers = std::make_unique<WorkerPool>(jobs_);
    workers = own_workers.get();
  }
  CopyPhase phase(*this, params_, fs_, monitor_, found_, locks_, summary_, started_);
  phase.Run(workers);
}

void BackupEngine::SearchPhase(FoundEntries found) {
  monitor_.SetCommandState(false, false, true);
  monitor_.SetStopFlag(false);
  summary_ = {};
  found_bytes_ = 0;
  started_ = std::chrono::steady_clock::now();
  {
    PathList entries;
    std::vector<std::string> filter;
    try {
      found_.Clear();
      monitor_.FoundCleared();
      monitor_.ClearLog();
      monitor_.SetProgressPosition(0);
      // The stop flag is not consulted between source folders: after a stop each
      // remaining folder still gives its own entry, which still goes through the
      // filter.
      for (std::string folder : params_.SourceFolders()) {
        // A folder typed as a host path ('/srv/photos') is searched in its drive
        // form, so that its files map into the destination like any other's;
        // without one it is missing.
        const std::string named = folder;
        if (folder[0] == '/') folder = fs_.FromNativePath(folder);
        if (folder.empty() || !fs_.FolderExists(folder)) {
          // Still skipped, but not without a word: a run that left out a
          // folder the user named (a typo, an unplugged drive) must not look
          // complete.
          ++summary_.missing_sources;
          monitor_.ReportFailure(RunMonitor::Failure::kMissingSource, named, {});
          continue;
        }
        const ScanFailures unread = file_info_.CreateTree(folder, fs_, monitor_, workers_.get());
        summary_.unreadable_folders += static_cast<std::size_t>(unread.folders);
        summary_.unreadable_entries += static_cast<std::size_t>(unread.entries);
        file_info_.MakeList(entries, fs_, monitor_, workers_.get());
        std::string ext_text = params_.GetExtList();
        if (!ext_text.empty() && ext_text[0] == ',') ext_text.erase(0, 1);
        monitor_.ShowExtensions(ext_text);
        SplitCommaText(ext_text, filter);
        FilterEntries(entries, filter, found);
      }
    } catch (...) {
      monitor_.ResetCursor();
      monitor_.ShowStatus(SystemText(engine_texts::kSearchFinished));
      throw;
    }
    monitor_.ResetCursor();
    monitor_.ShowStatus(SystemText(engine_texts::kSearchFinished));
  }
  monitor_.FocusFoundList();
}

void BackupEngine::FilterEntries(const PathList& entries, const std::vector<std::string>& filter,
                                 FoundEntries found) {
  // The same comparisons (and pumps) as upper-casing and trimming anew for every
  // pair, done once per item and once per entry.
  std::vector<std::string> items;
  items.reserve(filter.size());
  for (const std::string& item : filter) items.push_back(TrimBlanks(AsciiUpper(item)));
  std::string ext;
  std::string path;
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view entry = entries[i];
    UpperExtOf(entry, ext);
    for (const std::string& item : items) {
      if (ext == item) {
        if (found == FoundEntries::kKept) {
          found_.Add(entry, {}, entries.Marked(i), entries.Age(i), entries.Size(i));
        }
        found_bytes_ += entries.Size(i);
        path.assign(entry);
        monitor_.FoundAdded(path);
      }
      monitor_.PumpMessages();
    }
  }
}

}  // namespace pikorem
