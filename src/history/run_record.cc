/*
 * Maps triggers and ends to the words stored on disk and back. Each enum has one table that is
 * searched in both directions, so writing and parsing cannot drift apart.
 */
#include "history/run_record.h"

#include <array>
#include <utility>

namespace pikorem {

namespace {

constexpr std::array<std::pair<RunTrigger, std::string_view>, 4> kTriggers{{
    {RunTrigger::kWindow, "window"},
    {RunTrigger::kConsole, "console"},
    {RunTrigger::kSchedule, "schedule"},
    {RunTrigger::kDrive, "drive"},
}};

// These words also go into the kept logs' names. Changing one makes older history lines unreadable
// and older logs unrecognised, and a hyphen in one would be taken for the start of a number.
constexpr std::array<std::pair<RunEnd, std::string_view>, 4> kEnds{{
    {RunEnd::kDone, "done"},
    {RunEnd::kStopped, "stopped"},
    {RunEnd::kRefused, "refused"},
    {RunEnd::kFailed, "failed"},
}};

template <typename Value, std::size_t N>
std::string_view NameIn(const std::array<std::pair<Value, std::string_view>, N>& table,
                        Value value) {
  for (const auto& [v, name] : table) {
    if (v == value) return name;
  }
  // A value without a table entry gives an empty word, which the parse then refuses.
  return {};
}

template <typename Value, std::size_t N>
std::optional<Value> ValueIn(const std::array<std::pair<Value, std::string_view>, N>& table,
                             std::string_view name) {
  for (const auto& [v, n] : table) {
    if (n == name) return v;
  }
  return std::nullopt;
}

}  // namespace

std::string_view TriggerName(RunTrigger trigger) { return NameIn(kTriggers, trigger); }
std::string_view EndName(RunEnd end) { return NameIn(kEnds, end); }
std::optional<RunTrigger> ParseTrigger(std::string_view name) { return ValueIn(kTriggers, name); }
std::optional<RunEnd> ParseEnd(std::string_view name) { return ValueIn(kEnds, name); }

}  // namespace pikorem
