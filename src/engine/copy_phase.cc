// The copy phase: every found entry to its destination path, under the conflict
// policy selected at that moment, one result-log line per outcome.
//
// The run's thread keeps the documented loop: the stop test, the status and
// the pump of each entry, then the parameters read afresh, which settle the
// entry's order (OrderFor). The file work of the order (CopyEntry) runs right
// there in the sequential engine, or on a worker with the engine's workers
// (CopyPipeline); either way its outcome is reported on the run's thread in
// the found list's order (Report), so the result log is the same.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/backup_engine.h"
#include "engine/copy_order.h"
#include "engine/copy_pipeline.h"
#include "engine/engine_texts.h"
#include "engine/numbered_name.h"
#include "engine/run_monitor.h"
#include "engine/target_claims.h"
#include "engine/worker_pool.h"
#include "params/params.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem {

namespace {

enum Policy { kDoNotCopy = 0, kOverwriteWhenNewer = 1, kOverwrite = 2, kNumberedName = 3 };

bool Copies(int policy) { return policy >= kDoNotCopy && policy <= kNumberedName; }

// DOS date-times compare as dates and times when read unsigned: the year sits in
// the top bits, and from 2044 on it reaches the sign bit.
bool NewerThan(std::int32_t a, std::int32_t b) {
  return static_cast<std::uint32_t>(a) > static_cast<std::uint32_t>(b);
}

void Fail(CopyOutcome& outcome, const std::string& target, std::string reason) {
  outcome.lines.push_back({target, engine_texts::kCopyFailed, true, std::move(reason)});
}

}  // namespace

void BackupEngine::CopyFiles() {
  if (!running_) {
    // A copy phase by itself: its summary has no search phase before it.
    summary_ = {};
    started_ = std::chrono::steady_clock::now();
  }
  const RunSummary searched = summary_;
  summary_ = {};
  summary_.unreadable_folders = searched.unreadable_folders;
  summary_.missing_sources = searched.missing_sources;
  failed_copies_ = 0;
  uncleared_count_ = 0;
  written_destinations_.clear();
  NewFolderPhase();
  const std::size_t count = found_.size();
  summary_.found = count;
  monitor_.SetProgressMax(static_cast<int>(count));
  monitor_.SetProgressMin(0);
  monitor_.SetProgressPosition(0);

  // CopyFiles may also run by itself, outside a run and its workers.
  std::unique_ptr<WorkerPool> own_workers;
  WorkerPool* workers = workers_.get();
  if (workers == nullptr && jobs_ > 1) {
    own_workers = std::make_unique<WorkerPool>(jobs_);
    workers = own_workers.get();
  }
  std::optional<CopyPipeline> pipeline;
  if (workers != nullptr) {
    pipeline.emplace(
        *workers, FilesInFlight(workers->size()),
        [this](CopyPipeline::Job& job) { CopyEntry(job.order, job.outcome); },
        [this](CopyPipeline::Job& job) { Report(job.order, job.outcome); },
        [this] {
          monitor_.PumpMessages();
          return monitor_.StopFlag();
        });
  }
  // Hashes the names that the copies claim; every claim is made here, on the
  // run's thread.
  TargetClaims::PathHasher claimed_paths;
  try {
    const std::string of_count = "/" + std::to_string(count) + "  ";
    std::string status;
    for (std::size_t k = 0; k < count; ++k) {
      if (pipeline) pipeline->ReportFinished(false);
      if (monitor_.StopFlag()) {
        // What no worker has begun yet is not begun (but the entry announced
        // last, as the loop without workers handles it).
        if (pipeline) pipeline->Stop();
        break;
      }
      // The entry's bytes as found, never trimmed: on POSIX a name may end in
      // blanks ('README ' beside 'README'), and Windows drops such blanks by
      // itself, so trimming could only ever copy one file in another's place.
      const std::string source(found_[k]);
      status.assign(std::to_string(k + 1)).append(of_count).append(source);
      status.append(SystemText(engine_texts::kCopying));
      monitor_.ShowStatus(status);
      // Changes made in here (parameters dialog) apply to this entry already:
      // its order reads the parameters afresh.
      monitor_.PumpMessages();
      std::unique_ptr<CopyPipeline::Job> job = pipeline ? pipeline->NewJob() : nullptr;
      CopyOrder own_order;
      CopyOrder& order = job ? job->order : own_order;
      OrderFor(k, source, order);
      if (!job) {
        CopyOutcome outcome;
        CopyEntry(order, outcome);
        Report(order, outcome);
        continue;
      }
      if (job->order.refused) {
        // No file work: its failure is known now, and reported in its turn.
        CopyEntry(job->order, job->outcome);
        job->done = true;
      } else {
        job->claim.Reads(claimed_paths, job->order.source_path);
        if (Copies(job->order.policy)) {
          job->claim.Writes(claimed_paths, job->order.dest, job->order.policy == kNumberedName);
        } else {
          job->claim.MakesFoldersOf(claimed_paths, job->order.dest);
        }
      }
      pipeline->Hand(std::move(job));
    }
    // No entry starts after a stop; the ones begun finish and are reported.
    if (pipeline) pipeline->ReportFinished(true);
  } catch (...) {
    // The copies already made are still reported, before the cleanup.
    if (pipeline) {
      try {
        pipeline->ReportFinished(true);
      } catch (...) {
        pipeline->WaitAll();
        FinishCopy();
        throw;
      }
    }
    FinishCopy();
    throw;
  }
  FinishCopy();
}

std::size_t BackupEngine::FilesInFlight(int workers) {
  // Enough that no worker waits for the run's thread, which may sit in a
  // pump, wait behind a file that another copy must finish first, or wait for
  // a processor behind the workers: on two processors, 16 per worker leave
  // workers idle and make a full backup and an unchanged rerun a tenth slower
  // than 64. A stop drops the ones not begun, so a stop costs no more than
  // the copies in progress.
  return static_cast<std::size_t>(std::max(64, 64 * workers));
}

void BackupEngine::OrderFor(std::size_t k, const std::string& source, CopyOrder& order) {
  order.source.assign(source);
  order.source_path.assign(source);
  // A source on the current drive ('\Work\a.jpg') is read on the drive current
  // now: a worker may read it after a later pump has moved the working folder.
  if (source.size() >= 2 && source[0] == '\\' && source[1] != '\\') {
    const std::string current = fs_.CurrentDir();
    if (current.size() >= 2 && current[1] == ':') order.source_path = current.substr(0, 2) + source;
  }
  NormalDestPathInto(source, order.dest);
  // Its path would name another file (or a drive's colon, nothing at all): it
  // is neither read nor written, under every copying policy.
  order.refused = found_.Marked(k) || HasColonAfterDrive(order.dest);
  order.policy = params_.policy;
  order.destination.assign(params_.destination());
  order.source_age = found_.Age(k);
}

void BackupEngine::CopyEntry(const CopyOrder& order, CopyOutcome& outcome) {
  if (order.refused) {
    if (Copies(order.policy)) Fail(outcome, order.dest, NotAPathReason());
    return;
  }
  // The destination may have changed during the run (the parameters dialog):
  // each one is held before anything is written to it.
  const HeldLock* held = nullptr;
  if (!HoldDestination(order, held, outcome)) return;
  const std::string& dest = order.dest;
  // The destination folder is made when missing, before anything is copied
  // into it. A target that exists shows its folder exists: that folder is not
  // asked about again (the order of two questions without an effect). Nor is
  // a folder this copy phase has made or seen already: should it have gone
  // since, the copy into it fails and the folder is made then (CopyTo).
  // Its path is worked out when needed: an unchanged rerun leaves most
  // entries after one query.
  TargetFolder folder;
  auto with_path = [&]() -> TargetFolder& {
    if (folder.path.empty()) folder.path = FolderOf(dest);
    return folder;
  };
  auto make_folder = [&] {
    with_path();
    if (KnownFolder(folder.path)) {
      folder.assumed = true;
      return;
    }
    bool made = false;
    if (!fs_.FolderExists(folder.path)) {
      // A failure here shows up as a failed copy, with this reason. A folder
      // made now holds no leftovers to clear.
      folder.failure = fs_.CreateFoldersBelow(*held, folder.path);
      made = folder.failure.ok();
    }
    if (folder.failure.ok()) RememberFolder(folder.path, made);
  };
  switch (order.policy) {
    case kDoNotCopy:
      if (fs_.FileExists(dest)) {
        outcome.lines.push_back({dest, engine_texts::kNotCopied, false, {}});
      } else {
        make_folder();
        CopyTo(order, *held, dest, with_path(), outcome);
      }
      break;
    case kOverwriteWhenNewer: {
      // A target without an age is missing, a folder (the copy fails), or
      // dated outside the DOS range: each is copied, so one query answers
      // both "exists" and "how old". The source's age is the one its search
      // found (as rsync compares with what its scan saw); without one there
      // is nothing to compare either, and copying is the safe side: a newer
      // source is never left out.
      const std::int32_t dest_age = fs_.FileAge(dest);
      if (dest_age == -1) {
        make_folder();
        CopyTo(order, *held, dest, with_path(), outcome);
        break;
      }
      const std::int32_t source_age =
          order.source_age != -1 ? order.source_age : fs_.FileAge(order.source_path);
      if (source_age == -1 || NewerThan(source_age, dest_age)) {
        CopyTo(order, *held, dest, with_path(), outcome);
      } else {
        outcome.current = true;
      }
      break;
    }
    case kOverwrite:
      make_folder();
      CopyTo(order, *held, dest, with_path(), outcome);
      break;
    case kNumberedName:
      if (fs_.FileExists(dest)) {
        std::string target;
        for (unsigned long long n = 1;; ++n) {
          MakeNumberedName(dest, n, target);
          if (!fs_.FileExists(target)) break;
        }
        CopyTo(order, *held, target, with_path(), outcome);
      } else {
        make_folder();
        CopyTo(order, *held, dest, with_path(), outcome);
      }
      break;
    default:  // no policy selected: nothing is copied, the folder is made all the same
      make_folder();
      break;
  }
}

bool BackupEngine::HoldDestination(const CopyOrder& order, const HeldLock*& held,
                                   CopyOutcome& outcome) {
  Status failure;
  DestinationLock lock = LockDestination(order.destination, &held, &failure);
  if (lock == DestinationLock::kMissing) {
    // Made before anything below it, and then held like one that was there.
    failure = fs_.CreateFolders(order.destination);
    if (failure.ok()) {
      lock = LockDestination(order.destination, &held, &failure);
    } else {
      failure.At(CopyStage::kMakeFolder);
    }
  }
  if (lock == DestinationLock::kHeld) return true;
  if (Copies(order.policy)) {
    std::string reason;
    if (lock == DestinationLock::kHeldElsewhere) {
      reason = engine_texts::DestinationBusyReason();
    } else if (failure.stage() != CopyStage::kNone) {
      reason = ReasonOf(failure);
    } else {
      reason = engine_texts::DestinationUnlockableReason() + failure.message();
    }
    Fail(outcome, order.dest, std::move(reason));
  }
  return false;
}

void BackupEngine::CopyTo(const CopyOrder& order, const HeldLock& held, const std::string& target,
                          const TargetFolder& folder, CopyOutcome& outcome) {
  if (FirstWriteTo(folder.path) && folder.failure.ok()) {
    // The folder is reached as every write reaches it, without a link on the
    // way, before its leftovers are cleared: a link in the destination leads
    // nothing out of it. Its failure reads as the copy's own would, whichever
    // copy to the folder comes first.
    if (Status reached = fs_.CreateFoldersBelow(held, folder.path); !reached.ok()) {
      Fail(outcome, target, ReasonOf(reached.At(CopyStage::kWrite)));
      return;
    }
    ClearLeftovers(folder.path);
  }
  Status copied = fs_.CopyFileBelow(held, order.source_path, target);
  if (!copied.ok() && folder.assumed && !fs_.FolderExists(folder.path)) {
    // Gone since this run made or saw it: made again, as for a first copy.
    if (Status remade = fs_.CreateFoldersBelow(held, folder.path); !remade.ok()) {
      Fail(outcome, target, ReasonOf(remade.At(CopyStage::kMakeFolder)));
      return;
    }
    copied = fs_.CopyFileBelow(held, order.source_path, target);
  }
  if (!copied.ok()) {
    // Without its folder the copy fails for want of it; why the folder is
    // missing says more.
    Fail(outcome, target,
         folder.failure.ok() ? ReasonOf(copied)
                             : ReasonOf(Status(folder.failure).At(CopyStage::kMakeFolder)));
    return;
  }
  outcome.lines.push_back({target, engine_texts::kCopyOk, false, {}});
  outcome.wrote = true;
}

void BackupEngine::NewFolderPhase() {
  MutexLock lock(folders_mutex_);
  last_folder_.store(nullptr, std::memory_order_relaxed);
  phase_folders_.clear();
  uncleared_folders_.clear();
}

const BackupEngine::PhaseFolder* BackupEngine::LastFolder(const std::string& folder) const {
  const PhaseFolders::value_type* last = last_folder_.load(std::memory_order_acquire);
  return last != nullptr && last->first == folder ? &last->second : nullptr;
}

bool BackupEngine::FirstWriteTo(const std::string& folder) {
  if (const PhaseFolder* last = LastFolder(folder); last != nullptr && last->written) return false;
  MutexLock lock(folders_mutex_);
  PhaseFolders::value_type& entry = *phase_folders_.try_emplace(folder).first;
  last_folder_.store(&entry, std::memory_order_release);
  return !entry.second.written.exchange(true);
}

bool BackupEngine::KnownFolder(const std::string& folder) {
  if (const PhaseFolder* last = LastFolder(folder); last != nullptr && last->known) return true;
  MutexLock lock(folders_mutex_);
  const auto found = phase_folders_.find(folder);
  if (found == phase_folders_.end()) return false;
  last_folder_.store(&*found, std::memory_order_release);
  return found->second.known;
}

void BackupEngine::RememberFolder(const std::string& folder, bool made) {
  MutexLock lock(folders_mutex_);
  PhaseFolders::value_type& entry = *phase_folders_.try_emplace(folder).first;
  entry.second.known = true;
  if (made) entry.second.written = true;
  last_folder_.store(&entry, std::memory_order_release);
}

void BackupEngine::ClearLeftovers(const std::string& folder) {
  const Status cleared = fs_.ClearStaleTemporaries(folder);
  MutexLock lock(folders_mutex_);
  if (cleared.ok()) {
    uncleared_folders_.erase(folder);
    return;
  }
  // The next write to the folder tries again, and the end of the copy phase.
  uncleared_folders_.insert(folder);
  phase_folders_[folder].written = false;
}

void BackupEngine::ClearFailedFolders() {
  std::set<std::string> failed;
  {
    MutexLock lock(folders_mutex_);
    failed.swap(uncleared_folders_);
  }
  // In the folders' order, whichever workers wrote to them first. A folder
  // gone since holds no leftovers.
  for (const std::string& folder : failed) {
    const Status cleared = fs_.ClearStaleTemporaries(folder);
    if (!cleared.ok() && fs_.FolderExists(folder)) {
      // Named as folders are elsewhere: without a final '\' but at a drive's root.
      const bool trimmed = folder.size() > 3 && folder.back() == '\\';
      ++uncleared_count_;
      monitor_.ReportFailure(RunMonitor::Failure::kUnclearedFolder,
                             trimmed ? folder.substr(0, folder.size() - 1) : folder,
                             cleared.message());
    }
  }
}

void BackupEngine::Report(const CopyOrder& order, const CopyOutcome& outcome) {
  ++summary_.handled;
  if (outcome.current) ++summary_.current;
  for (const CopyOutcome::Line& line : outcome.lines) {
    if (line.failed) {
      FailCopy(line.target, line.reason);
      continue;
    }
    monitor_.AddLog(line.target + SystemText(line.suffix));
    if (line.suffix == engine_texts::kNotCopied) {
      ++summary_.not_copied;
    } else if (line.target != order.dest) {
      ++summary_.numbered;
    } else {
      ++summary_.copied;
    }
  }
  if (outcome.wrote && std::find(written_destinations_.rbegin(), written_destinations_.rend(),
                                 order.destination) == written_destinations_.rend()) {
    written_destinations_.push_back(order.destination);
  }
  monitor_.StepProgress();
}

void BackupEngine::FailCopy(const std::string& target, const std::string& reason) {
  monitor_.AddLog(target + SystemText(engine_texts::kCopyFailed));
  monitor_.ReportFailure(RunMonitor::Failure::kCopy, target, reason);
  ++failed_copies_;
  ++summary_.failed;
}

std::string BackupEngine::ReasonOf(const Status& failure) const {
  return engine_texts::StageText(failure.stage()) + failure.message();
}

void BackupEngine::FinishCopy() {
  // What the log calls copied must survive the drive being unplugged once the
  // final status shows; a destination that cannot be made durable is a failure.
  for (const std::string& destination : written_destinations_) {
    if (Status synced = fs_.Sync(destination); !synced.ok()) {
      FailCopy(destination, ReasonOf(synced.At(CopyStage::kWrite)));
    }
  }
  written_destinations_.clear();
  ClearFailedFolders();
  NewFolderPhase();
  ReleaseDestinations();
  monitor_.ResetCursor();
  summary_.stopped = monitor_.StopFlag();
  summary_.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started_);
  monitor_.ShowStatus(
      SystemText(summary_.stopped ? engine_texts::kCopyStopped : engine_texts::kCopyFinished));
  monitor_.ShowSummary(summary_);
}

}  // namespace pikorem
