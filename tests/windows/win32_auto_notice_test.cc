// The end of an /auto run told by a balloon of the notification area, read
// through the seam in place of the notification area: failures always, a
// success by [History] NotifySuccess= (on by default for the schedule's runs),
// nothing for a run from the window, in front of the user.
#include <ostream>
#include <string>
#include <vector>

#include "win32/UnitMain.h"
#include "win32_window_fixture.h"

namespace pikorem::testing {
namespace {

struct Balloon {
  std::string text;  // UTF-8, as the notices are written
  bool error = false;
};
std::vector<Balloon> balloons;

BOOL WINAPI RecordBalloon(DWORD message, PNOTIFYICONDATAW data) {
  if (message != NIM_DELETE) {
    char text[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, data->szInfo, -1, text, sizeof text - 1, nullptr, nullptr);
    balloons.push_back({text, data->dwInfoFlags == NIIF_ERROR});
  }
  return TRUE;
}

struct NoticeCase {
  const char* name;
  const char* history;  // the [History] lines
  bool blocked;         // a folder stands where a.jpg's copy goes
  bool automatic;       // /auto, or the window's start command
  std::vector<Balloon> expected;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class Win32AutoNotice : public Win32WindowTest, public ::testing::WithParamInterface<NoticeCase> {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    saved_shell_ = TFormMain::NoticeShell;
    saved_linger_ = TFormMain::NoticeLinger;
    TFormMain::NoticeShell = &RecordBalloon;
    TFormMain::NoticeLinger = 0;
    balloons.clear();
  }
  void TearDown() override {
    Win32WindowTest::TearDown();
    TFormMain::NoticeShell = saved_shell_;
    TFormMain::NoticeLinger = saved_linger_;
  }

 private:
  win32::BalloonNotifier::ShellNotify saved_shell_ = nullptr;
  DWORD saved_linger_ = 0;
};

TEST_P(Win32AutoNotice, TellsTheRunsEndWhereNoWindowShowsIt) {
  const NoticeCase& c = GetParam();
  box_.WriteFile("C:\\Data\\a.jpg", "aa");
  box_.WriteFile("C:\\Data\\b.jpg", "bb");
  box_.MakeDir(c.blocked ? "E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg" : "E:\\Out");
  StartWith(
      std::string("[Source]\r\nImage=On\r\nDir=C:\\Data\r\n[Dest]\r\nDir=E:\\Out\r\nSame=3\r\n") +
      c.history);
  if (c.automatic) {
    Main().AutoRun();
  } else {
    Main().R2Click();
  }
  Pump();
  ASSERT_EQ(balloons.size(), c.expected.size());
  for (std::size_t i = 0; i < balloons.size(); ++i) {
    EXPECT_EQ(balloons[i].text, c.expected[i].text);
    EXPECT_EQ(balloons[i].error, c.expected[i].error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32AutoNotice,
    ::testing::Values(
        NoticeCase{
            "SuccessByDefault", "", false, true, {{"バックアップ完了: コピー 2、失敗 0", false}}},
        NoticeCase{"SuccessNotWanted", "[History]\r\nNotifySuccess=Off\r\n", false, true, {}},
        NoticeCase{"FailureAlways",
                   "[History]\r\nNotifySuccess=Off\r\n",
                   true,
                   true,
                   {{"バックアップ失敗: 失敗 1、コピー 1", true}}},
        NoticeCase{"WindowRunTellsNothing", "", true, false, {}}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pikorem::testing
