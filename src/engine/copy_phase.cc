// The copy phase's loop: the documented steps of each entry on the run's
// thread, and the copies in flight when workers do the file work.
#include "engine/copy_phase.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/backup_engine.h"
#include "engine/conflict_policy.h"
#include "engine/copy_order.h"
#include "engine/copy_pipeline.h"
#include "engine/engine_texts.h"
#include "engine/path_list.h"
#include "engine/run_monitor.h"
#include "engine/run_summary.h"
#include "engine/target_claims.h"
#include "engine/worker_pool.h"
#include "params/params.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/system_text.h"

namespace pikorem {

CopyPhase::CopyPhase(const BackupEngine& engine, ParamModel& params, FileServices& fs,
                     RunMonitor& monitor, const PathList& found, DestinationLocks& locks,
                     RunSummary& summary, std::chrono::steady_clock::time_point started)
    : engine_(engine),
      params_(params),
      fs_(fs),
      monitor_(monitor),
      found_(found),
      locks_(locks),
      summary_(summary),
      started_(started),
      folders_(fs),
      reached_(fs) {}

void CopyPhase::Run(WorkerPool* workers) {
  const std::size_t count = found_.size();
  summary_.found = count;
  monitor_.SetProgressMax(static_cast<int>(count));
  monitor_.SetProgressMin(0);
  monitor_.SetProgressPosition(0);

  std::optional<CopyPipeline> pipeline;
  if (workers != nullptr) {
    pipeline.emplace(
        *workers, FilesInFlight(workers->size()),
        [this](CopyPipeline::Job& job) { CopyEntry(job.order, job.outcome); },
        [this](CopyPipeline::Job& job) { Report(job.order, job.outcome); },
        [this] {
          monitor_.PumpMessages();
          return monitor_.StopFlag() || full_.load(std::memory_order_relaxed);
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
      // A full destination ends the loop as a stop does: nothing more is
      // begun, and what was begun is reported.
      if (monitor_.StopFlag() || summary_.destination_full) {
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
      summary_.reached = k + 1;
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
        Finish();
        throw;
      }
    }
    Finish();
    throw;
  }
  Finish();
}

std::size_t CopyPhase::FilesInFlight(int workers) {
  // Enough that no worker waits for the run's thread, which may sit in a
  // pump, wait behind a file that another copy must finish first, or wait for
  // a processor behind the workers: on two processors, 16 per worker leave
  // workers idle and make a full backup and an unchanged rerun a tenth slower
  // than 64. A stop drops the ones not begun, so a stop costs no more than
  // the copies in progress.
  return static_cast<std::size_t>(std::max(64, 64 * workers));
}

void CopyPhase::OrderFor(std::size_t k, const std::string& source, CopyOrder& order) {
  order.index = k;
  order.source.assign(source);
  order.source_path.assign(source);
  // A source on the current drive ('\Work\a.jpg') is read on the drive current
  // now: a worker may read it after a later pump has moved the working folder.
  if (source.size() >= 2 && source[0] == '\\' && source[1] != '\\') {
    const std::string current = fs_.CurrentDir();
    if (current.size() >= 2 && current[1] == ':') order.source_path = current.substr(0, 2) + source;
  }
  engine_.NormalDestPathInto(source, order.dest);
  // Its path would name another file (or a drive's colon, nothing at all): it
  // is neither read nor written, under every copying policy.
  order.refused = found_.Marked(k) || HasColonAfterDrive(order.dest);
  order.policy = params_.policy;
  order.destination.assign(params_.destination());
  order.source_age = found_.Age(k);
  order.source_size = found_.Size(k);
}

}  // namespace pikorem
