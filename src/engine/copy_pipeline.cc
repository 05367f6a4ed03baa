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
    : limit_(limit < 1 ? 1 : limit),
      batch_size_(std::clamp<std::size_t>(
          limit_ / static_cast<std::size_t>(std::max(1, workers.size())), 1, 32)),
      work_(std::move(work)),
      report_(std::move(report)),
      keep_alive_(std::move(keep_alive)),
      tasks_(workers) {}

CopyPipeline::~CopyPipeline() { WaitAll(); }

std::unique_ptr<CopyPipeline::Job> CopyPipeline::NewJob() {
  if (spare_.empty()) return std::make_unique<Job>();
  std::unique_ptr<Job> job = std::move(spare_.back());
  spare_.pop_back();
  return job;
}

void CopyPipeline::Hand(std::unique_ptr<Job> job) {
  const bool has_work = !job->done;  // not shared yet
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
    MutexLock lock(tasks_.mutex());
    ++done_;
    return;
  }
  claims_.Add(handed->claim);
  batch_.push_back(handed);
  if (batch_.size() >= batch_size_) Flush();
}

void CopyPipeline::Flush() {
  if (batch_.empty()) return;
  tasks_.Run([this, batch = std::move(batch_)] {
    for (Job* job : batch) {
      if (!Begins(*job)) {
        job->dropped = true;
      } else {
        try {
          work_(*job);
        } catch (...) {
          job->error = std::current_exception();
        }
      }
      Finished(*job);
    }
  });
  batch_.clear();
}

bool CopyPipeline::Begins(const Job& job) {
  MutexLock lock(tasks_.mutex());
  return !stopped_ || job.sequence == spared_;
}

void CopyPipeline::Finished(Job& job) {
  MutexLock lock(tasks_.mutex());
  job.done = true;
  ++done_;
  if (done_ >= want_) tasks_.Changed();
}

bool CopyPipeline::Done(const Job& job) {
  MutexLock lock(tasks_.mutex());
  return job.done;
}

bool CopyPipeline::HeadReady(const Job& head) {
  return head.done && (done_ >= want_ || !tasks_.Busy());
}

void CopyPipeline::ReportFinished(bool all) {
  if (all && !line_.empty()) ReportHead(line_.size());
  while (!line_.empty()) {
    if (!all && !Done(*line_.front())) return;
    ReportHead(1);
  }
}

void CopyPipeline::ReportHead(std::size_t want) {
  Flush();  // nothing waits for a job that no worker has
  const Job& head = *line_.front();
  for (;;) {
    {
      const auto deadline = std::chrono::steady_clock::now() + kKeepAliveEvery;
      MutexLock lock(tasks_.mutex());
      want_ = std::max<std::size_t>(want, 1);
      while (!HeadReady(head) && tasks_.WaitForChange(deadline)) {
      }
      const bool ready = HeadReady(head);
      want_ = kNobodyWaits;
      if (ready) {
        --done_;
        break;
      }
    }
    if (keep_alive_()) Stop();
    // Done and only waiting for company: the log is not held back behind a
    // long copy (the waits above are the most it is late).
    MutexLock lock(tasks_.mutex());
    if (head.done) {
      --done_;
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
  job->outcome.Clear();
  job->dropped = false;
  job->done = false;  // no worker has it any more
  if (spare_.size() < limit_) spare_.push_back(std::move(job));
}

void CopyPipeline::Stop() {
  MutexLock lock(tasks_.mutex());
  if (stopped_) return;
  spared_ = handed_ > 0 ? handed_ - 1 : kNoJob;
  stopped_ = true;
}

void CopyPipeline::WaitAll() {
  Flush();
  tasks_.Wait();
}

}  // namespace pikorem
