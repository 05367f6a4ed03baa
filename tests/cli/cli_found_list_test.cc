#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "cli/found_list.h"

namespace pikorem::cli {
namespace {

TEST(CliFoundList, StoredListGivesBackEveryEntry) {
  StoredFoundList list;
  const std::vector<std::string> entries = {"C:\\a.jpg", "", "C:\\写真\\b.JPG", "C:\\sub <dir>"};
  for (const std::string& e : entries) list.Add(e);
  ASSERT_EQ(list.Count(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(list.At(i), entries[i]);
  EXPECT_THROW(list.At(entries.size()), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  list.Add("x");
  EXPECT_EQ(list.At(0), "x");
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
  EXPECT_THROW(list.At(0), std::logic_error);
  std::rewind(out);
  char buffer[64] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, n), "a.jpg\tE:\\a.jpg\nb.jpg \tE:\\b.jpg \n");
}

}  // namespace
}  // namespace pikorem::cli
