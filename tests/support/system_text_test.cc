#include "support/system_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/codepage.h"
#ifdef _WIN32
#include "support/status_windows.h"
#else
#include "support/status_posix.h"
#endif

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

// The window speaks Japanese under any locale, reasons included; the console
// runner may choose English, and then the system's own messages stand.
TEST(SystemTextTest, ReasonsInTheProgramsLanguage) {
#ifdef _WIN32
  const int denied = 5;  // ERROR_ACCESS_DENIED
  const int full = 112;  // ERROR_DISK_FULL
  auto failure = [](int code) { return FromWin32Error(static_cast<unsigned long>(code)); };
  const char* denied_ja = "アクセスが拒否されました。";
  const char* full_ja = "ディスクに十分な空き領域がありません。";
#else
  const int denied = EACCES;
  const int full = ENOSPC;
  auto failure = [](int code) { return FromErrno(code); };
  const char* denied_ja = "許可がありません";
  const char* full_ja = "デバイスに空き領域がありません";
#endif
  ASSERT_EQ(CurrentLanguage(), Language::kJapanese);  // until a program chooses
  EXPECT_EQ(failure(denied).message(), Utf8ToSystem(denied_ja));
  EXPECT_EQ(failure(full).message(), Utf8ToSystem(full_ja));
  EXPECT_EQ(failure(full).code(), full);
  EXPECT_EQ(failure(99999).message(), Utf8ToSystem("システムエラー (番号 99999)"));
  EXPECT_EQ(Say("はい", "yes"), Utf8ToSystem("はい"));

  SetLanguage(Language::kEnglish);
  const std::string english = failure(denied).message();
  const std::string yes = Say("はい", "yes");
  SetLanguage(Language::kJapanese);
#ifndef _WIN32
  EXPECT_EQ(english, "Permission denied");
#endif
  EXPECT_NE(english, Utf8ToSystem(denied_ja));
  EXPECT_EQ(yes, "yes");
}

}  // namespace
}  // namespace pikorem
