#include "support/file_services.h"

namespace pikorem {

bool FileServices::FolderExists(const std::string& path) {
  const std::uint32_t attr = Attributes(path);
  return attr != kAttrInvalid && (attr & kAttrDirectory) != 0;
}

}  // namespace pikorem
