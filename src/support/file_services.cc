#include "support/file_services.h"

namespace pikorem {

void FileServices::FolderBits(const std::string& dir, std::span<const std::string_view> names,
                              std::span<std::uint8_t> bits) {
  std::string path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    path.assign(dir).append(1, '\\').append(names[i]);
    bits[i] = (Attributes(path) & kAttrDirectory) != 0;
  }
}

bool FileServices::FolderExists(const std::string& path) {
  const std::uint32_t attr = Attributes(path);
  return attr != kAttrInvalid && (attr & kAttrDirectory) != 0;
}

Status FileServices::CreateFoldersBelow(const HeldLock&, const std::string& path) {
  return CreateFolders(path);
}

Status FileServices::CopyFileBelow(const HeldLock&, const std::string& source,
                                   const std::string& target) {
  return CopyFile(source, target);
}

}  // namespace pikorem
