// File services for a window's engine: the same services, except that making
// the destination durable, which can block for seconds after a large copy,
// waits on a helper thread while the window goes on handling its events. The
// engine's loop runs on the window's thread; its workers make the other calls
// (file_services.h says which may run at the same time).
#pragma once

#include <string>

#include "support/forwarding_file_services.h"

namespace pikorem {

class RunMonitor;

namespace front {

class PumpingFileServices : public ForwardingFileServices {
 public:
  PumpingFileServices(FileServices& inner, RunMonitor& monitor)
      : ForwardingFileServices(inner), monitor_(monitor) {}

  Status Sync(const std::string& path) override;

 private:
  RunMonitor& monitor_;
};

}  // namespace front
}  // namespace pikorem
