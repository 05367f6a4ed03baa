// The copy phase: every found entry to its destination path, under the conflict
// policy selected at that moment, one result-log line per outcome.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/backup_engine.h"
#include "engine/engine_texts.h"
#include "engine/run_monitor.h"
#include "params/params.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem {

namespace {

enum Policy { kDoNotCopy = 0, kOverwriteWhenNewer = 1, kOverwrite = 2, kNumberedName = 3 };

// DOS date-times compare as dates and times when read unsigned: the year sits in
// the top bits, and from 2044 on it reaches the sign bit.
bool NewerThan(std::int32_t a, std::int32_t b) {
  return static_cast<std::uint32_t>(a) > static_cast<std::uint32_t>(b);
}

}  // namespace

void BackupEngine::CopyFiles() {
  failed_copies_ = 0;
  written_destinations_.clear();
  prepared_folders_.clear();
  std::size_t next_unwritable = 0;
  const std::size_t count = monitor_.FoundCount();
  monitor_.SetProgressMax(static_cast<int>(count));
  monitor_.SetProgressMin(0);
  monitor_.SetProgressPosition(0);
  try {
    const std::string of_count = "/" + std::to_string(count) + "  ";
    std::string status;
    for (std::size_t k = 0; k < count; ++k) {
      if (monitor_.StopFlag()) break;
      // The entry's bytes as found, never trimmed: on POSIX a name may end in
      // blanks ('README ' beside 'README'), and Windows drops such blanks by
      // itself, so trimming could only ever copy one file in another's place.
      const std::string source = monitor_.FoundAt(k);
      status.assign(std::to_string(k + 1)).append(of_count).append(source);
      status.append(SystemText(engine_texts::kCopying));
      monitor_.ShowStatus(status);
      // Changes made in here (parameters dialog) apply to this entry already:
      // everything below reads the parameters afresh.
      monitor_.PumpMessages();
      const std::string dest = NormalDestPath(source);
      while (next_unwritable < unwritable_found_.size() &&
             unwritable_found_[next_unwritable].first < k) {
        ++next_unwritable;
      }
      const bool unwritable = next_unwritable < unwritable_found_.size() &&
                              unwritable_found_[next_unwritable].first == k &&
                              unwritable_found_[next_unwritable].second == source;
      if (unwritable || HasColonAfterDrive(dest)) {
        // Its path would name another file (or a drive's colon, nothing at
        // all): it is neither read nor written, under every copying policy.
        if (params_.policy >= kDoNotCopy && params_.policy <= kNumberedName) {
          FailCopy(dest, SystemText(kNotAPathReason));
        }
        monitor_.StepProgress();
        continue;
      }
      // The destination may have changed during the run (the parameters
      // dialog): each one is locked before anything is written to it (or, when
      // it is missing, as soon as its folder has been made).
      if (LockDestination(params_.destination(), false) == DestinationLock::kHeldElsewhere) {
        if (params_.policy >= kDoNotCopy && params_.policy <= kNumberedName) {
          FailCopy(dest, SystemText(engine_texts::kDestinationBusyReason));
        }
        monitor_.StepProgress();
        continue;
      }
      const std::string folder = FolderOf(dest);
      folder_failure_ = Status();
      if (!fs_.FolderExists(folder)) {
        // A failure here shows up as a failed copy, with this reason. A folder
        // made now holds no leftovers to clear.
        folder_failure_ = fs_.CreateFolders(folder);
        if (folder_failure_.ok()) prepared_folders_.insert(folder);
      }
      switch (params_.policy) {
        case kDoNotCopy:
          if (fs_.FileExists(dest)) {
            monitor_.AddLog(dest + SystemText(engine_texts::kNotCopied));
          } else {
            CopyOne(source, dest);
          }
          break;
        case kOverwriteWhenNewer: {
          // A target without an age is missing, a folder (the copy fails), or
          // dated outside the DOS range: each is copied, so one query answers
          // both "exists" and "how old". Without a source age there is nothing
          // to compare either; copying is the safe side: a newer source is never
          // left out, and a source that vanished shows up as a failed copy.
          const std::int32_t dest_age = fs_.FileAge(dest);
          if (dest_age == -1) {
            CopyOne(source, dest);
            break;
          }
          const std::int32_t source_age = fs_.FileAge(source);
          if (source_age == -1 || NewerThan(source_age, dest_age)) CopyOne(source, dest);
          break;
        }
        case kOverwrite:
          CopyOne(source, dest);
          break;
        case kNumberedName:
          if (fs_.FileExists(dest)) {
            const std::string ext = ExtOf(dest);
            std::string target;
            for (unsigned long long n = 1;; ++n) {
              target = SwapExt(dest, "_" + std::to_string(n)) + ext;
              if (!fs_.FileExists(target)) break;
            }
            CopyOne(source, target);
          } else {
            CopyOne(source, dest);
          }
          break;
        default:  // no policy selected: nothing is copied
          break;
      }
      monitor_.StepProgress();
    }
  } catch (...) {
    FinishCopy();
    throw;
  }
  FinishCopy();
}

void BackupEngine::CopyOne(const std::string& source, const std::string& target) {
  const std::string& destination = params_.destination();
  if (LockDestination(destination, true) == DestinationLock::kHeldElsewhere) {
    FailCopy(target, SystemText(engine_texts::kDestinationBusyReason));
    return;
  }
  const std::string folder = FolderOf(target);
  if (prepared_folders_.insert(folder).second) {
    // Leftovers of killed runs go before this run writes here. A folder that
    // cannot be read is not written either: the copy reports why.
    fs_.ClearStaleTemporaries(folder);
  }
  const Status copied = fs_.CopyFile(source, target);
  if (!copied.ok()) {
    // Without its folder the copy fails for want of it; why the folder is
    // missing says more.
    FailCopy(target, folder_failure_.ok() ? copied.message() : folder_failure_.message());
    return;
  }
  monitor_.AddLog(target + SystemText(engine_texts::kCopyOk));
  if (std::find(written_destinations_.rbegin(), written_destinations_.rend(), destination) ==
      written_destinations_.rend()) {
    written_destinations_.push_back(destination);
  }
}

void BackupEngine::FailCopy(const std::string& target, const std::string& reason) {
  monitor_.AddLog(target + SystemText(engine_texts::kCopyFailed));
  monitor_.ReportFailure(RunMonitor::Failure::kCopy, target, reason);
  ++failed_copies_;
}

void BackupEngine::FinishCopy() {
  // What the log calls copied must survive the drive being unplugged once the
  // final status shows; a destination that cannot be made durable is a failure.
  for (const std::string& destination : written_destinations_) {
    if (const Status synced = fs_.Sync(destination); !synced.ok()) {
      FailCopy(destination, synced.message());
    }
  }
  written_destinations_.clear();
  prepared_folders_.clear();
  ReleaseDestinations();
  monitor_.ResetCursor();
  monitor_.ShowStatus(
      SystemText(monitor_.StopFlag() ? engine_texts::kCopyStopped : engine_texts::kCopyFinished));
}

}  // namespace pikorem
