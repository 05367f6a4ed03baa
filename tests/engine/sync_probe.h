// The real file services with one thing added: Sync calls are recorded in the
// monitor's call list ("Sync:<path>"), and can be made to fail, since a real
// file system cannot be made to refuse a sync on demand.
#pragma once

#include <string>

#include "engine/recording_monitor.h"
#include "support/forwarding_file_services.h"

namespace pikorem::testing {

class SyncProbe : public ForwardingFileServices {
 public:
  SyncProbe(FileServices& real, RecordingMonitor& monitor)
      : ForwardingFileServices(real), monitor_(monitor) {}

  bool sync_fails = false;

  Status Sync(const std::string& path) override {
    monitor_.calls.push_back("Sync:" + path);
    if (sync_fails) return Status::Failure(5, "I/O error (refused by the test)");
    return inner().Sync(path);
  }

 private:
  RecordingMonitor& monitor_;
};

}  // namespace pikorem::testing
