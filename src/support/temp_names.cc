#include "support/temp_names.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

namespace pikorem {
namespace {

constexpr std::string_view kPrefix = ".pikorem-";
constexpr std::string_view kSuffix = ".tmp";

// Seeded once per thread, from the system's random source and from the clock
// and the thread's identity where that source is weak.
std::uint32_t RandomPart() {
  thread_local std::mt19937 random([] {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto thread =
        static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::seed_seq seed{device(),
                       device(),
                       static_cast<std::uint32_t>(now),
                       static_cast<std::uint32_t>(now >> 32),
                       static_cast<std::uint32_t>(thread),
                       static_cast<std::uint32_t>(thread >> 32)};
    return std::mt19937(seed);
  }());
  return static_cast<std::uint32_t>(random());
}

// The length of the run of bytes at the start of `text` that `is_part` takes.
template <typename IsPart>
std::size_t RunOf(std::string_view text, IsPart is_part) {
  std::size_t n = 0;
  while (n < text.size() && is_part(text[n])) ++n;
  return n;
}

}  // namespace

std::string MakeTemporaryName(unsigned long process_id) {
  char name[64];
  std::snprintf(name, sizeof name, ".pikorem-%lu-%08lx.tmp", process_id,
                static_cast<unsigned long>(RandomPart()));
  return name;
}

bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  const std::size_t digits = RunOf(name, [](char c) { return c >= '0' && c <= '9'; });
  if (digits == 0 || digits + 1 >= name.size() || name[digits] != '-') return false;
  name.remove_prefix(digits + 1);
  return RunOf(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }) ==
         name.size();
}

}  // namespace pikorem
