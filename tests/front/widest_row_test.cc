// The widest row of a list, followed as rows are added.
#include <gtest/gtest.h>

#include <string>

#include "engine/sys_text.h"
#include "front/result_log.h"
#include "front/widest_row.h"

namespace pikorem::testing {
namespace {

TEST(WidestRowTest, FollowsTheRowsAsTheyAreAddedAndStartsAgainWhenEmptied) {
  front::ResultLog rows;
  front::WidestRow widest;
  EXPECT_EQ(widest.row(), -1);
  rows.Add("abc");
  rows.Add("abcdef");
  EXPECT_TRUE(widest.Add(rows, 0, 2));
  EXPECT_EQ(widest.row(), 1);
  rows.Add("abcde");  // narrower: no change
  EXPECT_FALSE(widest.Add(rows, 2, 3));
  // A Japanese character takes two cells, where the code page has it.
  if (Sys("写真と旅行").size() >= 10) {
    rows.Add(Sys("写真"));  // four cells: narrower than "abcdef"
    EXPECT_FALSE(widest.Add(rows, 3, 4));
    rows.Add(Sys("写真と旅行"));  // ten cells
    EXPECT_TRUE(widest.Add(rows, 4, 5));
    EXPECT_EQ(widest.row(), 4);
    EXPECT_EQ(front::DisplayColumns(Sys("写真と旅行")), 10u);
  }
  widest.Reset();
  EXPECT_EQ(widest.row(), -1);
  EXPECT_TRUE(widest.Add(rows, 0, 1));
  EXPECT_EQ(widest.row(), 0);
}

}  // namespace
}  // namespace pikorem::testing
