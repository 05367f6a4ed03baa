#include "engine/copy_pipeline.h"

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
      work_(std::move(work)),
      report_(std::move(report)),
      keep_alive_(std::move(keep_alive)) {}

CopyPipeline::~CopyPipeline() { WaitAll(); }

void CopyPipeline::Hand(std::unique_ptr<Job> job) {
  const bool has_work = !job->done;
  while (!line_.empty() &&
         (line_.size() >= limit_ || (has_work && claims_.Conflicts(job->claim)))) {
    ReportHead();
  }
  Job* handed = job.get();
  line_.push_back(std::move(job));
  if (!has_work) return;
  claims_.Add(handed->claim);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++running_;
  }
  workers_.Submit([this, handed] {
    try {
      work_(*handed);
    } catch (...) {
      handed->error = std::current_exception();
    }
    // Told under the lock: once it is released the pipeline may be gone.
    std::lock_guard<std::mutex> lock(mutex_);
    handed->done = true;
    --running_;
    finished_.notify_all();
  });
}

void CopyPipeline::ReportFinished(bool all) {
  while (!line_.empty()) {
    if (!all) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!line_.front()->done) return;
    }
    ReportHead();
  }
}

void CopyPipeline::ReportHead() {
  Job& head = *line_.front();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (finished_.wait_for(lock, kKeepAliveEvery, [&head] { return head.done; })) break;
    }
    keep_alive_();
  }
  std::unique_ptr<Job> job = std::move(line_.front());
  line_.pop_front();
  claims_.Remove(job->claim);  // none for a job without file work
  if (job->error) std::rethrow_exception(job->error);
  report_(*job);
}

void CopyPipeline::WaitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace pikorem
