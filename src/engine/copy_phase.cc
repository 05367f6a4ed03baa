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
  const std::size_t count = monitor_.FoundCount();
  monitor_.SetProgressMax(static_cast<int>(count));
  monitor_.SetProgressMin(0);
  monitor_.SetProgressPosition(0);
  try {
    const std::string of_count = "/" + std::to_string(count) + "  ";
    std::string status;
    for (std::size_t k = 0; k < count; ++k) {
      if (monitor_.StopFlag()) break;
      const std::string source = TrimBlanks(monitor_.FoundAt(k));
      status.assign(std::to_string(k + 1)).append(of_count).append(source);
      status.append(SystemText(engine_texts::kCopying));
      monitor_.ShowStatus(status);
      // Changes made in here (parameters dialog) apply to this entry already:
      // everything below reads the parameters afresh.
      monitor_.PumpMessages();
      const std::string dest = NormalDestPath(source);
      const std::string folder = FolderOf(dest);
      // A failure here shows up as a failed copy.
      if (!fs_.FolderExists(folder)) fs_.CreateFolders(folder);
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
  if (fs_.CopyFile(source, target)) {
    monitor_.AddLog(target + SystemText(engine_texts::kCopyOk));
    const std::string& destination = params_.destination();
    if (std::find(written_destinations_.rbegin(), written_destinations_.rend(), destination) ==
        written_destinations_.rend()) {
      written_destinations_.push_back(destination);
    }
  } else {
    monitor_.AddLog(target + SystemText(engine_texts::kCopyFailed));
    ++failed_copies_;
  }
}

void BackupEngine::FinishCopy() {
  // What the log calls copied must survive the drive being unplugged once the
  // final status shows; a destination that cannot be made durable is a failure.
  for (const std::string& destination : written_destinations_) {
    if (!fs_.Sync(destination)) {
      monitor_.AddLog(destination + SystemText(engine_texts::kCopyFailed));
      ++failed_copies_;
    }
  }
  written_destinations_.clear();
  monitor_.ResetCursor();
  monitor_.ShowStatus(
      SystemText(monitor_.StopFlag() ? engine_texts::kCopyStopped : engine_texts::kCopyFinished));
}

}  // namespace pikorem
