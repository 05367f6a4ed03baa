#include "support/system_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/codepage.h"

namespace pikorem {
namespace {

TEST(SystemTextTest, ConvertsOnceAndKeepsTheText) {
  // Equal texts from different places share one conversion that stays put.
  const std::string copy = "コピー終了!!";
  const std::string& first = SystemText("コピー終了!!");
  const std::string& second = SystemText(copy.c_str());
  EXPECT_EQ(&first, &second);
  SystemText("another text");
  EXPECT_EQ(&first, &SystemText("コピー終了!!"));
  EXPECT_EQ(first, Utf8ToSystem("コピー終了!!"));

  EXPECT_EQ(SystemText("Tree created!!"), "Tree created!!");
  EXPECT_EQ(SystemText(""), "");
}

TEST(SystemTextTest, JapaneseTextInTheSystemsCodePage) {
  const std::string text = SystemText(" :コピーOK");
#ifdef _WIN32
  if (DetectSystemCodePage() == CodePage::kShiftJis) {
    EXPECT_EQ(text, " :\x83\x52\x83\x73\x81\x5BOK");
  } else {
    // A Western code page cannot hold the kana: one '?' each.
    EXPECT_EQ(text, " :???OK");
  }
#else
  // The system's strings are UTF-8, as the sources are.
  EXPECT_EQ(text, " :コピーOK");
#endif
}

}  // namespace
}  // namespace pikorem
