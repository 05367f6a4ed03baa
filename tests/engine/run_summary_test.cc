// The summary of a run: counted once, as each entry is reported, so that its
// figures are the run's own result lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/run_summary.h"
#include "engine/sys_text.h"
#include "support/system_text.h"

namespace pikorem::testing {
namespace {

class RunSummaryTest : public EngineJobsTest {
 protected:
  void SetUp() override {
    UseDestination("E:\\Out");
    EnableOnly({0});
    params.source_dir = "C:\\Data";
    for (const char* name : {"a", "b", "c", "d"}) {
      box.WriteFile(std::string("C:\\Data\\") + name + ".jpg", name, kBaseTime);
    }
  }
  // Runs with `policy` and returns the summary the monitor was told, after
  // checking it is the engine's and agrees with the result lines.
  RunSummary RunWith(int policy) {
    params.policy = policy;
    monitor.summaries.clear();
    EXPECT_TRUE(engine.Run());
    EXPECT_EQ(monitor.summaries.size(), 1u);
    if (monitor.summaries.empty()) return {};
    const RunSummary& told = monitor.summaries.front();
    EXPECT_EQ(told, engine.Summary());
    // Told after the final status, which stays the documented text.
    EXPECT_EQ(monitor.status_at_summary, monitor.status);
    std::size_t ok = 0, not_copied = 0, failed = 0;
    for (const std::string& line : monitor.log) {
      ok += line.ends_with(Sys(" :コピーOK"));
      not_copied += line.ends_with(Sys(" :コピーしない"));
      failed += line.ends_with(Sys(" :コピー失敗!!"));
    }
    EXPECT_EQ(told.copied + told.numbered, ok);
    EXPECT_EQ(told.not_copied, not_copied);
    EXPECT_EQ(told.failed, failed);
    EXPECT_EQ(told.found, engine.Found().size());
    return told;
  }
};

TEST_P(RunSummaryTest, EachPolicyIsCountedUnderItsOwnFigure) {
  struct Expected {
    int policy;
    std::size_t copied, current, numbered, not_copied, failed;
  };
  // d is newer at the second run; e's target is a folder from the third on.
  const Expected runs[] = {
      {1, 4, 0, 0, 0, 0},  // overwrite when newer, nothing there yet
      {1, 1, 3, 0, 0, 0},  // only d is newer
      {3, 0, 0, 4, 0, 1},  // numbered names; e fails
      {0, 0, 0, 0, 4, 1},  // do not copy: the targets exist; e's is a folder, tried
      {2, 4, 0, 0, 0, 1},  // overwrite
  };
  int round = 0;
  for (const Expected& e : runs) {
    SCOPED_TRACE(round);
    if (round == 1) box.WriteFile("C:\\Data\\d.jpg", "newer", kBaseTime + 60);
    if (round == 2) {
      box.WriteFile("C:\\Data\\e.jpg", "e", kBaseTime);
      box.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\e.jpg");
    }
    const RunSummary s = RunWith(e.policy);
    EXPECT_EQ(s.copied, e.copied);
    EXPECT_EQ(s.current, e.current);
    EXPECT_EQ(s.numbered, e.numbered);
    EXPECT_EQ(s.not_copied, e.not_copied);
    EXPECT_EQ(s.failed, e.failed);
    EXPECT_EQ(s.handled, s.found);
    EXPECT_FALSE(s.stopped);
    ++round;
  }
}

TEST_P(RunSummaryTest, MissingSourcesAndAStopAreCounted) {
  params.source_dir = "C:\\Data, C:\\nothere, /no/such/host/folder";
  params.policy = 2;
  // Stopped once the copy phase has reported its first entry.
  monitor.on_status = [this](const std::string& text) {
    if (text.starts_with("2/")) monitor.stop = true;
  };
  EXPECT_TRUE(engine.Run());
  ASSERT_EQ(monitor.summaries.size(), 1u);
  const RunSummary& s = monitor.summaries.front();
  EXPECT_EQ(s.missing_sources, 2u);
  EXPECT_TRUE(s.stopped);
  EXPECT_EQ(s.found, 4u);
  EXPECT_LT(s.handled, s.found);
  EXPECT_EQ(s.copied, s.handled);
  EXPECT_EQ(std::max(s.reached, s.handled), 2u);
  EXPECT_EQ(monitor.status, Sys("中止しました!!"));
  // Each missing source is reported as itself, with no log line and no reason.
  std::vector<std::string> missing;
  for (const RecordingMonitor::Reported& f : monitor.failures) {
    if (f.kind == RunMonitor::Failure::kMissingSource) {
      missing.push_back(f.path);
      EXPECT_EQ(f.reason, "");
    }
  }
  EXPECT_EQ(missing, (std::vector<std::string>{"C:\\nothere", "/no/such/host/folder"}));
}

// A stop in a long run: the summary starts from the entry the status showed
// last, however many the workers had begun by then.
TEST_P(RunSummaryTest, AStoppedRunsSummaryStartsWhereTheStatusStopped) {
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) {
    box.WriteFile("C:\\Data\\many\\f" + std::to_string(i) + ".jpg", "x", kBaseTime);
  }
  params.policy = 2;
  std::string last_entry;
  monitor.on_status = [&](const std::string& text) {
    if (text.find('/') != std::string::npos && text.ends_with(Sys(" コピー中"))) {
      last_entry = text.substr(0, text.find('/'));
    }
    if (text.starts_with("200/")) monitor.stop = true;
  };
  EXPECT_TRUE(engine.Run());
  ASSERT_EQ(monitor.summaries.size(), 1u);
  const RunSummary& s = monitor.summaries.front();
  EXPECT_TRUE(s.stopped);
  EXPECT_EQ(last_entry, "200");
  EXPECT_EQ(std::max(s.reached, s.handled), 200u);
  EXPECT_TRUE(s.reached == 0 || s.handled < s.reached);
  const std::string text = SummaryText(s);
  const std::string where = std::to_string(s.found) + Sys(" 件中 200 ");
  EXPECT_EQ(text.rfind(where, 0), 0u) << text;
  if (s.reached != 0) {
    EXPECT_EQ(text.find(Sys("件目で中止（うち ") + std::to_string(s.handled) + Sys(" 件を処理）")),
              where.size())
        << text;
  } else {
    EXPECT_EQ(text.find(Sys("件で中止、")), where.size()) << text;
  }
}

// Many entries, alternating between copied and already current: the workers
// reuse the room of entries reported before, and each entry counts only as
// what happened to it.
TEST_P(RunSummaryTest, EachEntryOfALongRunCountsOnlyItsOwnOutcome) {
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) {
    box.WriteFile("C:\\Data\\many\\f" + std::to_string(i) + ".jpg", "x", kBaseTime);
  }
  RunWith(1);
  for (int i = 0; i < kFiles; i += 2) {
    box.WriteFile("C:\\Data\\many\\f" + std::to_string(i) + ".jpg", "newer", kBaseTime + 60);
  }
  const RunSummary s = RunWith(1);
  EXPECT_EQ(s.copied, kFiles / 2u);
  EXPECT_EQ(s.current, kFiles / 2u + 4u);  // and a, b, c, d
  EXPECT_EQ(s.failed, 0u);
  EXPECT_EQ(s.handled, s.copied + s.current);
}

PIKOREM_FOR_EACH_ENGINE(RunSummaryTest);

TEST(SummaryText, FiguresInTheProgramsLanguage) {
  RunSummary s;
  s.found = 10;
  s.handled = 4;
  s.copied = 2;
  s.current = 1;
  s.numbered = 1;
  s.failed = 1;
  s.elapsed = std::chrono::milliseconds(4250);
  EXPECT_EQ(SummaryText(s), Sys("コピー 2、最新のまま 1、別名 1、コピーしない 0、失敗 1、4.2 秒"));
  s.stopped = true;
  s.unreadable_folders = 3;
  s.missing_sources = 1;
  s.elapsed = std::chrono::milliseconds(3723000);
  EXPECT_EQ(SummaryText(s), Sys("10 件中 4 件で中止、コピー 2、最新のまま 1、別名 1、"
                                "コピーしない 0、失敗 1、読めないフォルダ 3、"
                                "ない検索フォルダ 1、失敗 計 5 件、1 時間 02 分 03 秒"));
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(SummaryText(s),
            "stopped after 4 of 10, copied 2, already current 1, numbered 1, not copied 0, "
            "failed 1, folders not read 3, source folders missing 1, 5 failures in all, "
            "1 h 02 min 03 s");
  SetLanguage(Language::kJapanese);
  // A run that ended on a full destination, and leftovers it could not clear.
  s.stopped = false;
  s.destination_full = true;
  s.unreadable_folders = 0;
  s.missing_sources = 0;
  s.uncleared_folders = 2;
  EXPECT_EQ(SummaryText(s),
            Sys("保存先がいっぱいのため 10 件中 4 件で中止、コピー 2、最新のまま 1、"
                "別名 1、コピーしない 0、失敗 1、片付けられないフォルダ 2、失敗 計 3 件、"
                "1 時間 02 分 03 秒"));
  EXPECT_TRUE(HasFailures(s));
  EXPECT_FALSE(HasFailures(RunSummary{}));
}

// With workers a stop can come at an entry past some that were handed out
// and never begun: the summary says where (as the status showed it) and how
// many were handled, so that the count does not read as the place.
TEST(SummaryText, AStopPastEntriesNotBegunSaysWhereAndHowMany) {
  RunSummary s;
  s.found = 2790;
  s.reached = 1071;
  s.handled = 697;
  s.copied = 697;
  s.stopped = true;
  s.elapsed = std::chrono::milliseconds(4250);
  EXPECT_EQ(SummaryText(s), Sys("2790 件中 1071 件目で中止（うち 697 件を処理）、コピー 697、"
                                "最新のまま 0、別名 0、コピーしない 0、失敗 0、4.2 秒"));
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(SummaryText(s),
            "stopped at 1071 of 2790 (697 of them handled), copied 697, already current 0, "
            "numbered 0, not copied 0, failed 0, 4.2 s");
  SetLanguage(Language::kJapanese);
  s.stopped = false;
  s.destination_full = true;
  EXPECT_EQ(SummaryText(s).rfind(Sys("保存先がいっぱいのため 2790 件中 1071 件目で中止（うち 697 "
                                     "件を処理）、"),
                                 0),
            0u);
  // Every entry it came to handled: one figure, the place and the count.
  s.handled = 1071;
  EXPECT_EQ(SummaryText(s).rfind(Sys("保存先がいっぱいのため 2790 件中 1071 件で中止、"), 0), 0u);
}

// The short form a status bar shows when the whole does not fit: the figures
// that are not 0, and every failure as one count, the live panel's.
TEST(SummaryText, TheShortFormKeepsWhatIsNotZeroAndOneFailureCount) {
  const auto summary = [](std::size_t copied, std::size_t current, std::size_t failed,
                          std::size_t missing) {
    RunSummary s;
    s.found = copied + current + failed;
    s.handled = s.found;
    s.copied = copied;
    s.current = current;
    s.failed = failed;
    s.missing_sources = missing;
    s.elapsed = std::chrono::milliseconds(100);
    return s;
  };
  RunSummary stopped = summary(697, 0, 0, 0);
  stopped.found = 2790;
  stopped.stopped = true;
  const struct {
    RunSummary summary;
    const char* japanese;
    const char* english;
  } kCases[] = {
      {summary(1809, 0, 3, 1), "コピー 1809、失敗 4、0.1 秒", "copied 1809, failed 4, 0.1 s"},
      {summary(0, 1809, 0, 0), "コピー 0、最新のまま 1809、失敗 0、0.1 秒",
       "copied 0, already current 1809, failed 0, 0.1 s"},
      {stopped, "2790 件中 697 件で中止、コピー 697、失敗 0、0.1 秒",
       "stopped after 697 of 2790, copied 697, failed 0, 0.1 s"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ShortSummaryText(c.summary), Sys(c.japanese));
    SetLanguage(Language::kEnglish);
    EXPECT_EQ(ShortSummaryText(c.summary), c.english);
    SetLanguage(Language::kJapanese);
  }
}

TEST(SummaryText, ElapsedTimes) {
  struct Case {
    long long ms;
    const char* japanese;
    const char* english;
  };
  const Case cases[] = {
      {0, "0.0 秒", "0.0 s"},
      {59999, "59.9 秒", "59.9 s"},
      {60000, "1 分 00 秒", "1 min 00 s"},
      {3599000, "59 分 59 秒", "59 min 59 s"},
      {360000000, "100 時間 00 分 00 秒", "100 h 00 min 00 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(ElapsedText(std::chrono::milliseconds(c.ms)), Sys(c.japanese));
    SetLanguage(Language::kEnglish);
    EXPECT_EQ(ElapsedText(std::chrono::milliseconds(c.ms)), c.english);
    SetLanguage(Language::kJapanese);
  }
}

}  // namespace
}  // namespace pikorem::testing
