#include "support/system_text.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace pikorem {

const std::string& SystemText(const char* utf8) {
  // Keyed by content, so equal literals from different translation units share
  // one entry. The map's nodes never move, so the references stay valid.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = cache.find(utf8);
  if (found == cache.end()) found = cache.emplace(utf8, Utf8ToSystem(utf8)).first;
  return found->second;
}

}  // namespace pikorem
