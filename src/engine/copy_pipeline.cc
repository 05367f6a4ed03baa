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
                           std::function<void(Job&)> report, std::function<void()> keep_alive)
    : workers_(workers),
      limit_(limit < 1 ? 1 : limit),
      batch_size_(std::clamp<std::size_t>(
          limit_ / static_cast<std::size_t>(std::max(1, workers.size())), 1, 32)),
      work_(std::move(work)),
      report_(std::move(report)),
      keep_alive_(std::move(keep_alive)) {}

CopyPipeline::~CopyPipeline() { WaitAll(); }

std::unique_ptr<CopyPipeline::Job> CopyPipeline::NewJob() {
  if (spare_.empty()) return std::make_unique<Job>();
  std::unique_ptr<Job> job = std::move(spare_.back());
  spare_.pop_back();
  return job;
}

void CopyPipeline::Hand(std::unique_ptr<Job> job) {
  const bool has_work = !job->done;
  if (line_.size() >= limit_) {
    // Room for several at once: the run's thread wakes once for half the line,
    // not once per file.
    ReportHead(line_.size() / 2);
    ReportFinished(false);
  }
  while (has_work && !line_.empty() && claims_.Conflicts(job->claim)) ReportHead(1);
  Job* handed = job.get();
  line_.push_back(std::move(job));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!has_work) {
      ++done_;
      return;
    }
    ++running_;
  }
  claims_.Add(handed->claim);
  batch_.push_back(handed);
  if (batch_.size() >= batch_size_) Flush();
}

void CopyPipeline::Flush() {
  if (batch_.empty()) return;
  workers_.Submit([this, batch = std::move(batch_)] {
    for (Job* job : batch) {
      try {
        work_(*job);
      } catch (...) {
        job->error = std::current_exception();
      }
      // Told under the lock: once the last is told the pipeline may be gone.
      std::lock_guard<std::mutex> lock(mutex_);
      job->done = true;
      --running_;
      ++done_;
      if (done_ >= want_ || running_ == 0) finished_.notify_all();
    }
  });
  batch_.clear();
}

void CopyPipeline::ReportFinished(bool all) {
  if (all && !line_.empty()) ReportHead(line_.size());
  while (!line_.empty()) {
    if (!all) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!line_.front()->done) return;
    }
    ReportHead(1);
  }
}

void CopyPipeline::ReportHead(std::size_t want) {
  Flush();  // nothing waits for a job that no worker has
  Job& head = *line_.front();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      want_ = want < 1 ? 1 : want;
      const bool ready = finished_.wait_for(lock, kKeepAliveEvery, [this, &head] {
        return head.done && (done_ >= want_ || running_ == 0);
      });
      want_ = kNobodyWaits;
      if (ready) {
        --done_;
        break;
      }
    }
    keep_alive_();
  }
  std::unique_ptr<Job> job = std::move(line_.front());
  line_.pop_front();
  claims_.Remove(job->claim);  // none for a job without file work
  if (job->error) std::rethrow_exception(job->error);
  report_(*job);
  // Kept for a later entry; the order is filled anew, the rest cleared here.
  job->claim.Clear();
  job->outcome.lines.clear();
  job->outcome.wrote = false;
  job->done = false;
  if (spare_.size() < limit_) spare_.push_back(std::move(job));
}

void CopyPipeline::WaitAll() {
  Flush();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace pikorem
