// The rules both windows follow: the error display's final stop, the empty
// progress range, a row's tooltip and what the status says of a selected
// failed line, the list menu, the save dialog's filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/sys_text.h"
#include "front/forms.h"
#include "front/result_log.h"
#include "front/window_rules.h"

namespace pikorem::testing {
namespace {

// The last character's place in the character order decides, not whether it is punctuation: 't'
// (116) is above '.' (46) and gets a stop, '!' (33) and ')' (41) get none. An empty message stays
// empty.
TEST(WindowRules, TheErrorDisplayEndsAMessageWithAStopUnlessItHasOne) {
  const struct {
    std::string message, shown;
  } cases[] = {
      {"", ""},
      {"cannot open", "cannot open."},
      {"cannot open.", "cannot open."},
      {"done!", "done!"},    // '!' sorts below '.'
      {"(E:\\)", "(E:\\)"},  // so does ')'
      {"E:\\Out", "E:\\Out."},
      {Sys("開けません"), Sys("開けません") + "."},
  };
  for (const auto& c : cases) EXPECT_EQ(front::WithFinalStop(c.message), c.shown) << c.message;
}

// A range with no length, or a reversed one, becomes one step long from its minimum, with the
// position at that minimum: 3..1 at 2 is drawn as 3..4 at 3.
TEST(WindowRules, AnEmptyProgressRangeIsDrawnAsAnEmptyBar) {
  const struct {
    int min, max, position;
    front::BarRange drawn;
  } cases[] = {
      {0, 4, 2, {0, 4, 2}}, {0, 0, 0, {0, 1, 0}}, {5, 5, 5, {5, 6, 5}}, {3, 1, 2, {3, 4, 3}}};
  for (const auto& c : cases) {
    const front::BarRange bar = front::BarFor(c.min, c.max, c.position);
    EXPECT_EQ((std::vector<int>{bar.min, bar.max, bar.position}),
              (std::vector<int>{c.drawn.min, c.drawn.max, c.drawn.position}))
        << c.min << ".." << c.max;
  }
}

TEST(WindowRules, TheStatusKeepsItsRoomBesideTheSecondPanel) {
  // The panel gets what it needs, up to what the bar has left after `keeps`, and never less than
  // 0. The fixed numbers below hold for a `keeps` from 100 to 480: a bar of 580 must still leave
  // 100, and a bar of 100 must leave nothing.
  const int keeps = front::forms::kMain.status_keeps;
  const struct {
    int bar, needs, width;
  } cases[] = {{580, 100, 100},
               {580, 600, 580 - keeps},
               {580, 580 - keeps, 580 - keeps},
               {keeps, 50, 0},
               {100, 50, 0},
               {0, 50, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(front::SecondPanelWidth(c.bar, c.needs), c.width) << c.bar << " " << c.needs;
  }
}

TEST(WindowRules, AFailedRowShowsItsReasonInItsTipAndInTheStatus) {
  front::ResultLog log;
  log.Add("E:\\a.jpg :コピーOK");
  log.Add("E:\\b.jpg :コピー失敗!!");
  // Marks the row added last, so it has to follow that row's Add directly.
  log.MarkLastFailed("Permission denied");
  log.Add("E:\\c.jpg :コピー失敗!!");
  log.MarkLastFailed("");
  EXPECT_EQ(front::RowTip(log, 0, "\n"), "E:\\a.jpg :コピーOK");
  EXPECT_EQ(front::RowTip(log, 1, "\r\n"), "E:\\b.jpg :コピー失敗!!\r\nPermission denied");
  // A failure without a reason adds no line break to the tip, and the status has nothing to say of
  // it, just as for a row that did not fail.
  EXPECT_EQ(front::RowTip(log, 2, "\n"), "E:\\c.jpg :コピー失敗!!");
  EXPECT_EQ(front::SelectedRowStatus(log, 0), std::nullopt);
  EXPECT_EQ(front::SelectedRowStatus(log, 1), "Permission denied");
  EXPECT_EQ(front::SelectedRowStatus(log, 2), std::nullopt);
  // The log has rows 0 to 2; a row past the end gives no text.
  EXPECT_EQ(front::SelectedRowStatus(log, 3), std::nullopt);
}

TEST(WindowRules, TheLogIsSavedFirstInTheDocumentsThenWhereItWasSavedLast) {
  // The folder is cut at the last separator of either kind. A root keeps its separator, since "C:"
  // alone would mean the current folder of that drive on Windows.
  const struct {
    const char* last;
    const char* folder;
  } cases[] = {{"", "/home/u/Documents"},
               {"/tmp/logs/ピコレム.txt", "/tmp/logs"},
               {"/ピコレム.txt", "/"},
               {"C:\\Users\\u\\ピコレム.txt", "C:\\Users\\u"},
               {"C:\\ピコレム.txt", "C:\\"}};
  for (const auto& c : cases) {
    EXPECT_EQ(front::SaveLogFolder(c.last, "/home/u/Documents"), c.folder) << c.last;
  }
}

TEST(WindowRules, OnlyTheResultLogsMenuSavesAndEveryEntryIsOneCommand) {
  std::vector<front::forms::Command> log_menu, found_menu;
  for (const auto& entry : front::forms::ListMenu(true)) log_menu.push_back(entry.command);
  for (const auto& entry : front::forms::ListMenu(false)) found_menu.push_back(entry.command);
  using C = front::forms::Command;
  // kNone is the separator that sets saving apart from the two entries both lists share.
  EXPECT_EQ(log_menu, (std::vector<C>{C::kCopy, C::kSelectAll, C::kNone, C::kSaveLog}));
  EXPECT_EQ(found_menu, (std::vector<C>{C::kCopy, C::kSelectAll}));
  // No command is reached twice from the main menu.
  std::vector<C> seen;
  for (const auto& menu : front::forms::MainMenu()) {
    for (const auto& entry : menu.entries) {
      // Separators may repeat, so they are left out before the count.
      if (entry.separator()) continue;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), entry.command), 0) << entry.name;
      seen.push_back(entry.command);
    }
  }
  EXPECT_EQ(front::forms::KeyName(front::forms::Key::kF8), std::string("F8"));
}

}  // namespace
}  // namespace pikorem::testing
