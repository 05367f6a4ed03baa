// The temporary names of copies and replacements, the same on every platform.
#include "support/temp_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pikorem {
namespace {

TEST(TempNamesTest, MadeNamesAreShortRecognisedAndTellTheProcess) {
  for (const unsigned long process : {1ul, 77ul, 4294967295ul}) {
    const std::string name = MakeTemporaryName(process);
    EXPECT_EQ(name.rfind(".pikorem-" + std::to_string(process) + "-", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".tmp")) << name;
    // Eight hex digits: room beside a target whose name is as long as any.
    EXPECT_EQ(name.size(), std::to_string(process).size() + 22) << name;
    EXPECT_TRUE(IsTemporaryName(name)) << name;
  }
}

// Threads that start together draw names apart: each thread's random part is
// seeded by more than the clock. (Few names: two of them may meet by chance
// once in billions of runs, not once in thousands.)
TEST(TempNamesTest, NamesDifferAcrossCallsAndThreads) {
  constexpr int kThreads = 4;
  constexpr int kNames = 16;
  std::vector<std::vector<std::string>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int i = 0; i < kNames; ++i) made[t].push_back(MakeTemporaryName(42));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::string> distinct;
  for (const auto& names : made) distinct.insert(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kNames));
}

// Only the names made are recognised; the cleaners remove nothing else.
TEST(TempNamesTest, OnlyMadeNamesAreRecognised) {
  struct Case {
    const char* name;
    bool temporary;
  };
  for (const Case& c : {
           Case{".pikorem-77-0123abcd.tmp", true},
           Case{".pikorem-12-00000000000000ab.tmp", true},  // a longer random part
           Case{".pikorem-1-f.tmp", true},
           Case{".pikorem-.tmp", false},
           Case{".pikorem-12-.tmp", false},
           Case{".pikorem--0123abcd.tmp", false},
           Case{".pikorem-12-0123ABCD.tmp", false},
           Case{".pikorem-12-0123abcg.tmp", false},
           Case{".pikorem-x2-0123abcd.tmp", false},
           Case{".pikorem-12-0123abcd.tmp.jpg", false},
           Case{"pikorem-12-0123abcd.tmp", false},
           Case{"a.pikorem-12-0123abcd.tmp", false},
           Case{".a.txt.pikorem-tmp", false},
           Case{".pikorem-lock", false},
           Case{".profile", false},
           Case{"a.tmp", false},
           Case{"", false},
       }) {
    EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;
  }
}

}  // namespace
}  // namespace pikorem
