#include "front/pumping_file_services.h"

#include <chrono>
#include <future>

#include "engine/run_monitor.h"

namespace pikorem::front {

Status PumpingFileServices::Sync(const std::string& path) {
  // Only the flush runs on the helper thread; it reads the drive map, which
  // nothing changes while the program runs.
  std::future<Status> done =
      std::async(std::launch::async, [this, path] { return inner().Sync(path); });
  while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    monitor_.PumpMessages();
  }
  return done.get();
}

}  // namespace pikorem::front
