#include "engine/copy_pipeline.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/worker_pool.h"

namespace pikorem {

namespace {

// How long the run's thread waits for a copy before it keeps the window alive
// once more: well below the pause a user notices.
constexpr std::chrono::milliseconds kKeepAliveEvery{20};

}  // namespace

CopyPipeline::CopyPipeline(WorkerPool& workers, std::size_t limit, std::function<void(Job&)> work,
                           std::function<void(Job&)> report, std::function<bool()> keep_alive)
    : workers_(workers),
      limit_(limit < 1 ? 1 : limit),
      batch_size_(std::clamp<std::size_t>(
          limit_ / static_cast<std::size_t>(std::max(1, workers.size())), 1, 32)),
      work_(std::move(work)),
      report_(std::move(report)),
      keep_alive_(std::move(keep_alive)),
      progress_(std::make_shared<Progress>()) {}

CopyPipeline::~CopyPipeline() { WaitAll(); }

std::unique_ptr<CopyPipeline::Job> CopyPipeline::NewJob() {
  if (spare_.empty()) return std::make_unique<Job>();
  std::unique_ptr<Job> job = std::move(spare_.back());
  spare_.pop_back();
  return job;
}

void CopyPipeline::Hand(std::unique_ptr<Job> job) {
  const bool has_work = !job->done.load(std::memory_order_relaxed);
  // Numbered before any wait: a stop seen while it waits for room spares it.
  job->sequence = handed_++;
  if (line_.size() >= limit_) {
    // Room for several at once: the run's thread wakes once for half the line,
    // not once per file.
    ReportHead(line_.size() / 2);
    ReportFinished(false);
  }
  while (has_work && !line_.empty() && claims_.Conflicts(job->claim)) ReportHead(1);
  Job* handed = job.get();
  line_.push_back(std::move(job));
  if (!has_work) {
    progress_->done.fetch_add(1);
    return;
  }
  progress_->running.fetch_add(1);
  claims_.Add(handed->claim);
  batch_.push_back(handed);
  if (batch_.size() >= batch_size_) Flush();
}

void CopyPipeline::Flush() {
  if (batch_.empty()) return;
  workers_.Submit([this, progress = progress_, batch = std::move(batch_)] {
    for (Job* job : batch) {
      if (progress->stopped.load() && job->sequence != progress->spared.load()) {
        job->dropped = true;
      } else {
        try {
          work_(*job);
        } catch (...) {
          job->error = std::current_exception();
        }
      }
      // From here on the job, and once the last is told the pipeline, may be
      // gone: only the shared block is touched after.
      job->done.store(true);
      const std::size_t done = progress->done.fetch_add(1) + 1;
      const std::size_t running = progress->running.fetch_sub(1) - 1;
      const std::size_t want = progress->want.load();
      if (want != kNobodyWaits && (done >= want || running == 0)) {
        // Under the lock: a run's thread between its test and its wait is
        // woken all the same.
        std::lock_guard<std::mutex> lock(progress->mutex);
        progress->finished.notify_all();
      }
    }
  });
  batch_.clear();
}

void CopyPipeline::ReportFinished(bool all) {
  if (all && !line_.empty()) ReportHead(line_.size());
  while (!line_.empty()) {
    if (!all && !line_.front()->done.load()) return;
    ReportHead(1);
  }
}

void CopyPipeline::ReportHead(std::size_t want) {
  Flush();  // nothing waits for a job that no worker has
  Job& head = *line_.front();
  Progress& progress = *progress_;
  for (;;) {
    bool ready = false;
    {
      std::unique_lock<std::mutex> lock(progress.mutex);
      // Told before the test: a worker that finishes after the test sees it
      // and wakes this thread.
      progress.want.store(want < 1 ? 1 : want);
      ready = progress.finished.wait_for(lock, kKeepAliveEvery, [&] {
        return head.done.load() &&
               (progress.done.load() >= progress.want.load() || progress.running.load() == 0);
      });
      progress.want.store(kNobodyWaits);
    }
    if (!ready) {
      if (keep_alive_()) Stop();
      // Done and only waiting for company: the log is not held back behind
      // a long copy (the waits above are the most it is late).
      ready = head.done.load();
    }
    if (ready) {
      progress.done.fetch_sub(1);
      break;
    }
  }
  std::unique_ptr<Job> job = std::move(line_.front());
  line_.pop_front();
  claims_.Remove(job->claim);  // none for a job without file work
  if (job->error) std::rethrow_exception(job->error);
  if (!job->dropped) report_(*job);
  // Kept for a later entry; the order is filled anew, the rest cleared here.
  job->claim.Clear();
  job->outcome.lines.clear();
  job->outcome.wrote = false;
  job->dropped = false;
  job->done.store(false, std::memory_order_relaxed);
  if (spare_.size() < limit_) spare_.push_back(std::move(job));
}

void CopyPipeline::Stop() {
  Progress& progress = *progress_;
  if (progress.stopped.load(std::memory_order_relaxed)) return;
  progress.spared.store(handed_ > 0 ? handed_ - 1 : kNoJob);
  progress.stopped.store(true);
}

void CopyPipeline::WaitAll() {
  Flush();
  Progress& progress = *progress_;
  std::unique_lock<std::mutex> lock(progress.mutex);
  progress.want.store(0);  // woken by every job told
  progress.finished.wait(lock, [&] { return progress.running.load() == 0; });
  progress.want.store(kNobodyWaits);
}

}  // namespace pikorem
