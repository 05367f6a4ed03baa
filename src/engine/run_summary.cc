#include "engine/run_summary.h"

#include <algorithm>
#include <cstdio>

#include "support/system_text.h"

namespace pikorem {

namespace {

bool Japanese() { return CurrentLanguage() == Language::kJapanese; }

// "コピー 12" / "copied 12".
std::string Figure(const char* japanese, const char* english, std::size_t count) {
  return Say(japanese, english) + " " + std::to_string(count);
}

// A count of the summary with its words.
struct Counted {
  const char* japanese;
  const char* english;
  std::size_t RunSummary::*count;
};

// What the entries came to but a copy under their own name, in the summary's order.
constexpr Counted kOutcomes[] = {
    {"最新のまま", "already current", &RunSummary::current},
    {"別名", "numbered", &RunSummary::numbered},
    {"コピーしない", "not copied", &RunSummary::not_copied},
};

// The failures of other kinds than a failed copy, in the summary's order.
constexpr Counted kOtherFailures[] = {
    {"読めないフォルダ", "folders not read", &RunSummary::unreadable_folders},
    {"読めないファイル", "files not read", &RunSummary::unreadable_entries},
    {"ない検索フォルダ", "source folders missing", &RunSummary::missing_sources},
    {"片付けられないフォルダ", "folders not cleared", &RunSummary::uncleared_folders},
};

// Appends `counted`'s figure of `summary` after `separator`; with `nonzero`
// only where it is not 0.
void AddFigure(std::string& text, const std::string& separator, const Counted& counted,
               const RunSummary& summary, bool nonzero) {
  const std::size_t count = summary.*counted.count;
  if (nonzero && count == 0) return;
  text += separator + Figure(counted.japanese, counted.english, count);
}

}  // namespace

std::string ElapsedText(std::chrono::milliseconds elapsed) {
  // A negative time counts as zero.
  const long long ms = elapsed.count() < 0 ? 0 : elapsed.count();
  char text[64];
  if (ms < 60'000) {
    // Tenths are cut, not rounded: 59,999 ms gives 59.9, so 60.0 never appears here.
    std::snprintf(text, sizeof text, "%lld.%lld", ms / 1000, ms % 1000 / 100);
    return text + Say(" 秒", " s");
  }
  const long long seconds = ms / 1000;
  // 3,723 seconds give h = 1, m = 62 % 60 = 2 and s = 3; below an hour h is 0 and its part is left
  // out.
  const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (Japanese()) {
    if (h > 0) {
      std::snprintf(text, sizeof text, "%lld 時間 %02lld 分 %02lld 秒", h, m, s);
    } else {
      std::snprintf(text, sizeof text, "%lld 分 %02lld 秒", m, s);
    }
    return Utf8ToSystem(text);
  }
  if (h > 0) {
    std::snprintf(text, sizeof text, "%lld h %02lld min %02lld s", h, m, s);
  } else {
    std::snprintf(text, sizeof text, "%lld min %02lld s", m, s);
  }
  return text;
}

bool HasFailures(const RunSummary& summary) {
  return FailureCount(summary) > 0 || summary.destination_full;
}

std::size_t FailureCount(const RunSummary& summary) {
  std::size_t total = summary.failed;
  for (const Counted& counted : kOtherFailures) total += summary.*counted.count;
  return total;
}

std::string FailuresText(const RunSummary& summary) {
  const std::string separator = Say("、", ", ");
  std::string text = Figure("失敗", "failed", summary.failed);
  for (const Counted& counted : kOtherFailures) AddFigure(text, separator, counted, summary, true);
  // "失敗" alone counts the failed copies (their red lines); with failures of
  // other kinds the total follows, the number the live panel showed.
  const std::size_t total = FailureCount(summary);
  if (total == summary.failed) return text;
  if (CurrentLanguage() == Language::kJapanese) {
    return text + separator + SystemText("失敗 計 ") + std::to_string(total) + SystemText(" 件");
  }
  return text + separator + std::to_string(total) + (total == 1 ? " failure" : " failures") +
         " in all";
}

namespace {

// How far a stopped run got, with a separator after it; empty for a run that
// went through.
std::string StopText(const RunSummary& summary) {
  if (!summary.stopped && !summary.destination_full) return {};
  // Where it stopped is the status's last "k/N", which with workers may lie
  // past entries handed out and never begun: then both figures, so that the
  // count does not read as the place.
  const std::size_t at = std::max(summary.reached, summary.handled);
  const std::string handled = std::to_string(summary.handled);
  const std::string reached = std::to_string(at);
  const std::string found = std::to_string(summary.found);
  std::string text;
  if (summary.destination_full) text = Say("保存先がいっぱいのため ", "destination full: ");
  if (at == summary.handled) {
    text += Japanese() ? found + SystemText(" 件中 ") + handled + SystemText(" 件で中止")
                       : "stopped after " + handled + " of " + found;
  } else {
    text += Japanese()
                ? found + SystemText(" 件中 ") + reached + SystemText(" 件目で中止（うち ") +
                      handled + SystemText(" 件を処理）")
                : "stopped at " + reached + " of " + found + " (" + handled + " of them handled)";
  }
  return text + Say("、", ", ");
}

}  // namespace

std::string SummaryText(const RunSummary& summary) {
  const std::string separator = Say("、", ", ");
  std::string text = StopText(summary);
  text += Figure("コピー", "copied", summary.copied);
  for (const Counted& counted : kOutcomes) AddFigure(text, separator, counted, summary, false);
  text += separator + FailuresText(summary);
  text += separator + ElapsedText(summary.elapsed);
  return text;
}

std::string ShortSummaryText(const RunSummary& summary) {
  const std::string separator = Say("、", ", ");
  std::string text = StopText(summary) + Figure("コピー", "copied", summary.copied);
  for (const Counted& counted : kOutcomes) AddFigure(text, separator, counted, summary, true);
  text += separator + Figure("失敗", "failed", FailureCount(summary));
  return text + separator + ElapsedText(summary.elapsed);
}

}  // namespace pikorem
