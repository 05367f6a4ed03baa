// The real file services with one thing added: Sync calls are recorded in the
// monitor's call list ("Sync:<path>"), and can be made to fail, since a real
// file system cannot be made to refuse a sync on demand.
#pragma once

#include <string>

#include "engine/recording_monitor.h"
#include "support/file_services.h"

namespace pikorem::testing {

class SyncProbe : public FileServices {
 public:
  SyncProbe(FileServices& real, RecordingMonitor& monitor) : real_(real), monitor_(monitor) {}

  bool sync_fails = false;

  bool Sync(const std::string& path) override {
    monitor_.calls.push_back("Sync:" + path);
    return !sync_fails && real_.Sync(path);
  }

  void ApplySettings(const std::string& file) override { real_.ApplySettings(file); }
  std::unique_ptr<DirSearch> Search(const std::string& dir) override { return real_.Search(dir); }
  std::uint32_t Attributes(const std::string& path) override { return real_.Attributes(path); }
  bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                      std::uint64_t& file_id) override {
    return real_.FolderIdentity(path, volume, file_id);
  }
  bool FileExists(const std::string& path) override { return real_.FileExists(path); }
  std::int32_t FileAge(const std::string& path) override { return real_.FileAge(path); }
  bool CreateFolders(const std::string& path) override { return real_.CreateFolders(path); }
  bool SetCurrentDir(const std::string& path) override { return real_.SetCurrentDir(path); }
  std::string CurrentDir() override { return real_.CurrentDir(); }
  bool CopyFile(const std::string& source, const std::string& target) override {
    return real_.CopyFile(source, target);
  }
  std::string ReadProfileString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& fallback) override {
    return real_.ReadProfileString(file, section, key, fallback);
  }
  bool WriteProfileString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& value) override {
    return real_.WriteProfileString(file, section, key, value);
  }
  std::vector<std::string> Drives() override { return real_.Drives(); }
  std::string ExecutablePath() override { return real_.ExecutablePath(); }
  std::int32_t Now() override { return real_.Now(); }
  std::string FromNativePath(const std::string& native) override {
    return real_.FromNativePath(native);
  }
  std::string ToNativePath(const std::string& path) override { return real_.ToNativePath(path); }

 private:
  FileServices& real_;
  RecordingMonitor& monitor_;
};

}  // namespace pikorem::testing
