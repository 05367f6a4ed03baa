// What the tests of both windows' 履歴 window start from, without a toolkit:
// pictures to back up with a destination for them, and runs of the past in
// the history the window reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "common/sandbox.h"
#include "history/history_fixture.h"
#include "history/history_time.h"
#include "history/run_history.h"

namespace pikorem::testing {

// Two pictures below C:\Data, and the destination E:\Out.
inline void WritePictures(const Sandbox& box) {
  box.WriteFile("C:\\Data\\a.jpg", "aa");
  box.WriteFile("C:\\Data\\Sub\\c.JPG", "cc");
  box.MakeDir("E:\\Out");
}

// A run that ended `days_ago` days ago with `end` (2 files copied), added to
// the history of the sandbox's settings file.
inline void AddPastRun(Sandbox& box, std::int64_t days_ago, RunEnd end) {
  RunRecord record;
  record.started = NowSeconds() - days_ago * kDay - 60;
  record.ended = record.started + 60;
  record.trigger = RunTrigger::kConsole;
  record.destination = "E:\\Out";
  record.end = end;
  record.summary.copied = 2;
  ASSERT_TRUE(RunHistory(box.fs(), "C:\\PikoremHistory").Append(record).ok());
}

}  // namespace pikorem::testing
