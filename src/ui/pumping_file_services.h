// File services for the window's engine: the same services, except that making
// the destination durable, which can block for seconds after a large copy,
// waits on a helper thread while the window goes on handling its events. The
// engine itself still runs on the window's thread alone.
#pragma once

#include "support/file_services.h"

namespace pikorem {

class RunMonitor;

namespace ui {

class PumpingFileServices : public FileServices {
 public:
  PumpingFileServices(FileServices& inner, RunMonitor& monitor) : fs_(inner), monitor_(monitor) {}

  bool Sync(const std::string& path) override;

  void ApplySettings(const std::string& settings_file) override {
    fs_.ApplySettings(settings_file);
  }
  std::unique_ptr<DirSearch> Search(const std::string& dir) override { return fs_.Search(dir); }
  std::uint32_t Attributes(const std::string& path) override { return fs_.Attributes(path); }
  bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                      std::uint64_t& file_id) override {
    return fs_.FolderIdentity(path, volume, file_id);
  }
  bool FileExists(const std::string& path) override { return fs_.FileExists(path); }
  std::int32_t FileAge(const std::string& path) override { return fs_.FileAge(path); }
  bool CreateFolders(const std::string& path) override { return fs_.CreateFolders(path); }
  bool SetCurrentDir(const std::string& path) override { return fs_.SetCurrentDir(path); }
  std::string CurrentDir() override { return fs_.CurrentDir(); }
  bool CopyFile(const std::string& source, const std::string& target) override {
    return fs_.CopyFile(source, target);
  }
  std::string ReadProfileString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& fallback) override {
    return fs_.ReadProfileString(file, section, key, fallback);
  }
  bool WriteProfileString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& value) override {
    return fs_.WriteProfileString(file, section, key, value);
  }
  std::vector<std::string> Drives() override { return fs_.Drives(); }
  std::string ExecutablePath() override { return fs_.ExecutablePath(); }
  std::int32_t Now() override { return fs_.Now(); }
  std::string FromNativePath(const std::string& native) override {
    return fs_.FromNativePath(native);
  }
  std::string ToNativePath(const std::string& path) override { return fs_.ToNativePath(path); }

 private:
  FileServices& fs_;
  RunMonitor& monitor_;
};

}  // namespace ui
}  // namespace pikorem
