#include "support/system_text.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pikorem {

namespace {

// Looked up by the literal's text without making a string of it first: a run
// asks for a few texts once per copied file.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

}  // namespace

const std::string& SystemText(const char* utf8) {
  // Keyed by content, so equal literals from different translation units share
  // one entry. The map's nodes never move, so the references stay valid.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> cache;
  const std::string_view key(utf8);
  std::lock_guard<std::mutex> lock(mutex);
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(key, Utf8ToSystem(key)).first;
  return found->second;
}

namespace {

std::atomic<Language> language{Language::kJapanese};

}  // namespace

void SetLanguage(Language chosen) { language.store(chosen, std::memory_order_relaxed); }

Language CurrentLanguage() { return language.load(std::memory_order_relaxed); }

const std::string& Say(const char* japanese, const char* english) {
  return SystemText(CurrentLanguage() == Language::kJapanese ? japanese : english);
}

}  // namespace pikorem
