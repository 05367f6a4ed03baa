/*
 * Checks the two found lists: one only counts its entries, the other writes each one to a stream
 * beside the destination a callback supplies. A second callback runs once per printed entry.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/found_list.h"

namespace pikorem::cli {
namespace {

TEST(CliFoundList, CountedListCountsFromItsLastClear) {
  CountedFoundList list;
  // The empty entry counts as well, so the total is three.
  for (const char* e : {"C:\\a.jpg", "", "C:\\sub <dir>"}) list.Add(e);
  EXPECT_EQ(list.Count(), 3u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  list.Add("x");
  EXPECT_EQ(list.Count(), 1u);
}

TEST(CliFoundList, PrintedListWritesEntryTabDestination) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  int before = 0;
  std::vector<std::string> asked;
  PrintedFoundList list(
      out,
      [&asked](const std::string& entry, std::string& destination) {
        asked.push_back(entry);
        destination = "E:\\" + entry;
      },
      [&before] { ++before; });
  list.Add("a.jpg");
  list.Add("b.jpg ");  // the copy phase maps the entry as found, blank and all
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(asked, (std::vector<std::string>{"a.jpg", "b.jpg "}));
  // The list wrote to this same stream, and stdio needs a reposition between writing and reading;
  // the text also starts at the beginning.
  std::rewind(out);
  char buffer[64] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, n), "a.jpg\tE:\\a.jpg\nb.jpg \tE:\\b.jpg \n");
}

}  // namespace
}  // namespace pikorem::cli
