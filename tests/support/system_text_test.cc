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

// The core's text is UTF-8 on Windows whatever the system's code page (the
// system is called with UTF-16), as it is on Linux.
TEST(SystemTextTest, JapaneseTextInUtf8) {
  EXPECT_EQ(SystemText(" :コピーOK"), " :コピーOK");
  EXPECT_EQ(DetectSystemCodePage(), CodePage::kSingleByte);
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
