// The copy phase's reports on the run's thread: each entry's lines in the
// found list's order, its failures with their reasons, and the phase's end.
#include <algorithm>
#include <chrono>
#include <string>

#include "engine/copy_order.h"
#include "engine/copy_phase.h"
#include "engine/engine_texts.h"
#include "engine/run_monitor.h"
#include "engine/run_summary.h"
#include "support/file_services.h"
#include "support/system_text.h"

namespace pikorem {

std::string ReasonOf(const Status& failure) {
  return engine_texts::StageText(failure.stage()) + failure.message();
}

void CopyPhase::Report(const CopyOrder& order, const CopyOutcome& outcome) {
  // Not begun for a full destination: neither handled nor logged.
  if (outcome.skipped) return;
  ++summary_.handled;
  if (outcome.current) ++summary_.current;
  for (const CopyOutcome::Line& line : outcome.lines) {
    if (line.failed) {
      if (outcome.full && !summary_.destination_full) {
        // The one message that says why the run ends here, naming the
        // destination; copies in flight beside it keep their own reasons.
        summary_.destination_full = true;
        FailCopy(line.target, engine_texts::DestinationFullReason(order.destination) + line.reason);
        continue;
      }
      FailCopy(line.target, line.reason);
      continue;
    }
    monitor_.AddLog(line.target + SystemText(line.suffix));
    if (line.suffix == engine_texts::kNotCopied) {
      ++summary_.not_copied;
    } else {
      ++(line.target != order.dest ? summary_.numbered : summary_.copied);
      summary_.bytes_copied += order.source_size;
    }
  }
  if (outcome.wrote) RememberWritten(order, outcome);
  if (outcome.wrote && std::find(written_destinations_.rbegin(), written_destinations_.rend(),
                                 order.destination) == written_destinations_.rend()) {
    written_destinations_.push_back(order.destination);
  }
  monitor_.StepProgress();
}

void CopyPhase::RememberWritten(const CopyOrder& order, const CopyOutcome& outcome) {
  MutexLock lock(written_mutex_);
  written_.try_emplace(outcome.written_folded, Written{order.index, outcome.written_exact});
  wrote_any_.store(true, std::memory_order_release);
}

void CopyPhase::FailCopy(const std::string& target, const std::string& reason) {
  monitor_.AddLog(target + SystemText(engine_texts::kCopyFailed));
  monitor_.ReportFailure(RunMonitor::Failure::kCopy, target, reason);
  ++summary_.failed;
}

void CopyPhase::Finish() {
  // What the log calls copied must survive the drive being unplugged once the
  // final status shows; a destination that cannot be made durable is a failure.
  for (const std::string& destination : written_destinations_) {
    if (Status synced = fs_.Sync(destination); !synced.ok()) {
      FailCopy(destination, ReasonOf(synced.At(CopyStage::kWrite)));
    }
  }
  written_destinations_.clear();
  for (const auto& [folder, reason] : folders_.ClearFailed()) {
    // Named as folders are elsewhere: without a final '\' but at a drive's root.
    const bool trimmed = folder.size() > 3 && folder.back() == '\\';
    ++summary_.uncleared_folders;
    monitor_.ReportFailure(RunMonitor::Failure::kUnclearedFolder,
                           trimmed ? folder.substr(0, folder.size() - 1) : folder, reason);
  }
  locks_.Release();
  monitor_.ResetCursor();
  summary_.stopped = monitor_.StopFlag();
  if (summary_.reached <= summary_.handled) summary_.reached = 0;
  summary_.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started_);
  // A run that ended on a full destination did not finish either.
  monitor_.ShowStatus(SystemText(summary_.stopped || summary_.destination_full
                                     ? engine_texts::kCopyStopped
                                     : engine_texts::kCopyFinished));
  monitor_.ShowSummary(summary_);
}

}  // namespace pikorem
