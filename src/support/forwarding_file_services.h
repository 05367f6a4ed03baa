// File services that hand every call to other file services: the base of a
// decorator that changes one or two services and keeps the rest as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/file_services.h"

namespace pikorem {

class ForwardingFileServices : public FileServices {
 public:
  // Keeps a reference and takes no ownership, so the wrapped object must outlive this one.
  explicit ForwardingFileServices(FileServices& inner) : inner_(inner) {}

  void ApplySettings(const std::string& settings_file) override {
    inner_.ApplySettings(settings_file);
  }
  std::unique_ptr<DirSearch> Search(const std::string& dir) override { return inner_.Search(dir); }
  std::uint32_t Attributes(const std::string& path) override { return inner_.Attributes(path); }
  void FolderBits(const std::string& dir, std::span<const std::string_view> names,
                  std::span<std::uint8_t> bits) override {
    inner_.FolderBits(dir, names, bits);
  }
  bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                      std::uint64_t& file_id) override {
    return inner_.FolderIdentity(path, volume, file_id);
  }
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  std::int32_t FileAge(const std::string& path) override { return inner_.FileAge(path); }
  std::int64_t FileSize(const std::string& path) override { return inner_.FileSize(path); }
  Status FreeSpace(const std::string& path, std::uint64_t& available) override {
    return inner_.FreeSpace(path, available);
  }
  Status MakeFolder(const std::string& dir) override { return inner_.MakeFolder(dir); }
  Status SetCurrentDir(const std::string& path) override { return inner_.SetCurrentDir(path); }
  std::string CurrentDir() override { return inner_.CurrentDir(); }
  Status CopyFile(const std::string& source, const std::string& target) override {
    return inner_.CopyFile(source, target);
  }
  Status ClearStaleTemporaries(const std::string& folder) override {
    return inner_.ClearStaleTemporaries(folder);
  }
  LockAttempt LockFolder(const std::string& folder) override { return inner_.LockFolder(folder); }
  Status CreateFoldersBelow(const HeldLock& held, const std::string& path) override {
    return inner_.CreateFoldersBelow(held, path);
  }
  Status ReachFolderBelow(const HeldLock& held, const std::string& folder,
                          std::unique_ptr<ReachedFolder>& reached) override {
    return inner_.ReachFolderBelow(held, folder, reached);
  }
  bool FileExistsIn(const ReachedFolder& folder, const std::string& path,
                    std::size_t name_at) override {
    return inner_.FileExistsIn(folder, path, name_at);
  }
  std::int32_t FileAgeIn(const ReachedFolder& folder, const std::string& path,
                         std::size_t name_at) override {
    return inner_.FileAgeIn(folder, path, name_at);
  }
  Status CopyFileBelow(const HeldLock& held, const std::string& source,
                       const std::string& target) override {
    return inner_.CopyFileBelow(held, source, target);
  }
  Status Sync(const std::string& path) override { return inner_.Sync(path); }
  std::string ReadProfileString(const std::string& file, const std::string& section,
                                const std::string& key, const std::string& fallback) override {
    return inner_.ReadProfileString(file, section, key, fallback);
  }
  Status NewReplacement(const std::string& path, std::unique_ptr<Replacement>& file) override {
    return inner_.NewReplacement(path, file);
  }
  Status WriteProfileString(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& value) override {
    return inner_.WriteProfileString(file, section, key, value);
  }
  Status AppendRecord(const std::string& path, std::string_view record) override {
    return inner_.AppendRecord(path, record);
  }
  Status ReadTextFile(const std::string& path, std::string& data) override {
    return inner_.ReadTextFile(path, data);
  }
  Status RemoveFile(const std::string& path) override { return inner_.RemoveFile(path); }
  std::vector<std::string> Drives() override { return inner_.Drives(); }
  std::string ExecutablePath() override { return inner_.ExecutablePath(); }
  std::int32_t Now() override { return inner_.Now(); }
  std::string FromNativePath(const std::string& native) override {
    return inner_.FromNativePath(native);
  }
  std::string ToNativePath(const std::string& path) override { return inner_.ToNativePath(path); }

 protected:
  FileServices& inner() { return inner_; }

 private:
  // A reference member cannot be reseated, so objects of this class cannot be assigned, and a copy
  // shares the same wrapped object.
  FileServices& inner_;
};

}  // namespace pikorem
