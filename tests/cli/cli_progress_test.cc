#include <gtest/gtest.h>

#include "cli/progress_line.h"
#include "support/system_text.h"

namespace pikorem::cli {
namespace {

TEST(CliProgress, CopyLineHoldsPercentTimeLeftAndStatus) {
  ProgressState state;
  state.status = "3/120  C:\\My Documents\\a.jpg コピー中";
  state.copying = true;
  state.position = 30;
  state.maximum = 120;
  state.elapsed_seconds = 10;
  EXPECT_EQ(FormatProgress(state), "25% 残り 0:30  3/120  C:\\My Documents\\a.jpg コピー中");
  state.copying = false;
  state.found = 7;
  state.status = "Tree created:C:\\x";
  EXPECT_EQ(FormatProgress(state), "検索中 7件  Tree created:C:\\x");

  // In English for a console runner that chose it.
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(FormatProgress(state), "searching, found 7  Tree created:C:\\x");
  state.copying = true;
  state.status = "3/120  C:\\a.jpg コピー中";
  EXPECT_EQ(FormatProgress(state), "25% 0:30 left  3/120  C:\\a.jpg コピー中");
  SetLanguage(Language::kJapanese);
}

TEST(CliProgress, CountPrefixOfCopyStatus) {
  EXPECT_EQ(CountPrefixLength("12/120  C:\\a.jpg コピー中"), 8u);
  EXPECT_EQ(CountPrefixLength("1/1  x"), 5u);
  EXPECT_EQ(CountPrefixLength("Tree created:C:\\x"), 0u);
  EXPECT_EQ(CountPrefixLength("12/120 C:\\a.jpg"), 0u);  // one blank: not the copy status
  EXPECT_EQ(CountPrefixLength("/12  x"), 0u);
  EXPECT_EQ(CountPrefixLength("12/  x"), 0u);
  EXPECT_EQ(CountPrefixLength("12/3"), 0u);
}

TEST(CliProgress, TimeLeft) {
  EXPECT_EQ(FormatTimeLeft(0, 100, 5), "--:--");  // nothing done yet: no estimate
  EXPECT_EQ(FormatTimeLeft(50, 100, 65), "1:05");
  EXPECT_EQ(FormatTimeLeft(1, 1000, 10), "2:46:30");
  EXPECT_EQ(FormatTimeLeft(100, 100, 65), "0:00");
  EXPECT_EQ(FormatTimeLeft(0, 0, 0), "--:--");
}

TEST(CliProgress, WidthCountsWideCharacters) {
  EXPECT_EQ(DisplayWidth("abc", CodePage::kSingleByte), 3u);
  EXPECT_EQ(DisplayWidth("コピー中", CodePage::kSingleByte), 8u);  // UTF-8, 3 bytes each
  EXPECT_EQ(DisplayWidth("\x83\x52\x83\x73\x81\x5b", CodePage::kShiftJis), 6u);
  EXPECT_EQ(DisplayWidth("\xb1", CodePage::kShiftJis), 1u);  // half-width katakana
}

TEST(CliProgress, FitKeepsHeadAndEndOfPath) {
  const std::string head = "50% 残り 0:01  ";  // 15 columns
  const std::string line = head + "1/2  C:\\a\\very\\long\\path\\写真.jpg";
  EXPECT_EQ(FitToColumns(line, head.size(), 200, CodePage::kSingleByte), line);
  const std::string fitted = FitToColumns(line, head.size(), 30, CodePage::kSingleByte);
  EXPECT_EQ(fitted, head + "...ath\\写真.jpg");
  EXPECT_LE(DisplayWidth(fitted, CodePage::kSingleByte), 30u);
  // A wide character that does not fit whole is left out, never cut.
  EXPECT_EQ(FitToColumns(line, head.size(), 25, CodePage::kSingleByte), head + "...真.jpg");
  EXPECT_EQ(FitToColumns(line, head.size(), 23, CodePage::kSingleByte), head + "....jpg");
}

TEST(CliProgress, FitShiftJisNeverSplitsACharacter) {
  // "ab" then three double-byte characters whose trail bytes look like '\\'.
  const std::string tail = "ab\x95\x5c\x95\x5c\x95\x5c";
  const std::string fitted = FitToColumns("> " + tail, 2, 8, CodePage::kShiftJis);
  EXPECT_EQ(fitted, "> ...\x95\x5c");
  // Not even the head fits: cut at the right, on a character boundary.
  EXPECT_EQ(FitToColumns("\x95\x5c\x95\x5c", 4, 3, CodePage::kShiftJis), "\x95\x5c");
}

}  // namespace
}  // namespace pikorem::cli
