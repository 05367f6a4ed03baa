// What a run did, counted once, as the engine reports each entry: the figures
// of the line that every program shows at the end of a run (the window's
// second status panel and saved log, the console runner's standard error).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pikorem {

struct RunSummary {
  std::size_t found = 0;    // entries the copy phase was given
  std::size_t handled = 0;  // entries it went through (fewer after a stop)
  // Where a stop or a full destination ended it (the last entry the status
  // showed, "k/N") when that lies past the entries it went through: with
  // workers, entries handed out before it may never have begun. Otherwise 0
  // (handled is the place too).
  std::size_t reached = 0;
  std::size_t copied = 0;      // copied under the entry's own name
  std::size_t numbered = 0;    // copied under a numbered name
  std::size_t current = 0;     // left as they were: the target is as new as the source
  std::size_t not_copied = 0;  // " :コピーしない" (the target exists, policy "do not copy")
  std::size_t failed = 0;      // " :コピー失敗!!" lines
  std::size_t unreadable_folders = 0;
  // Entries a folder lists whose attributes could not be read (left out).
  std::size_t unreadable_entries = 0;
  std::size_t missing_sources = 0;  // named source folders that do not exist
  // Folders of the destination whose leftover temporary files could not be cleared.
  std::size_t uncleared_folders = 0;
  std::chrono::milliseconds elapsed{0};
  bool stopped = false;
  // The bytes of the sources copied (copied and numbered entries).
  std::uint64_t bytes_copied = 0;
  // The run stopped at the first copy that found the destination full.
  bool destination_full = false;

  bool operator==(const RunSummary&) const = default;
};

// Whether the run left out or failed anything it was asked to do: a failed
// copy, a folder or entry not read, a missing source folder, leftovers not
// cleared. What makes a program's exit status tell a failure.
bool HasFailures(const RunSummary& summary);

// Everything the run left out or failed, each counted once: the failed copies,
// the folders and entries not read, the missing source folders and the folders
// not cleared. The number a window's live panel shows ("失敗 N 件") and the
// summary's "失敗" figure, so the two agree.
std::size_t FailureCount(const RunSummary& summary);

// The failures as the summary and the notices write them: "失敗 2" (failed
// copies), then the failures of other kinds and their total where there are
// any: "失敗 1、読めないフォルダ 1、ない検索フォルダ 1、失敗 計 3 件" ("failed 1,
// folders not read 1, source folders missing 1, 3 failures in all").
std::string FailuresText(const RunSummary& summary);

// The summary as one line, short enough for a status bar, in the program's
// language and the system's code page: "コピー 12、最新のまま 3、別名 1、
// コピーしない 0、失敗 2、4.2 秒"; its failures are FailuresText; a stopped run starts with how far
// it got ("100 件中 40 件で中止、"), as the status showed it, and how many of those it went
// through where that is fewer ("100 件中 40 件目で中止（うち 25 件を処理）、"); one that ended on a
// full destination says so first ("保存先がいっぱいのため 100 件中 40 件で中止、").
std::string SummaryText(const RunSummary& summary);

// The summary where a status bar has no room for it whole: where it stopped,
// the figures that are not 0 (コピー always), the failures as one count (the
// live panel's), the time: "コピー 1809、失敗 4、0.1 秒". The window shows the
// whole summary in the tooltip.
std::string ShortSummaryText(const RunSummary& summary);

// An elapsed time as the summary writes it: "4.2 秒", "3 分 05 秒",
// "1 時間 02 分 03 秒" (English: "4.2 s", "3 min 05 s", "1 h 02 min 03 s").
std::string ElapsedText(std::chrono::milliseconds elapsed);

}  // namespace pikorem
