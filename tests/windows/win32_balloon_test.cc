// The notification-area balloon at the end of a run without a window: what it
// would show, read through the seam in place of the notification area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_texts.h"
#include "win32/notify_balloon.h"

namespace pikorem::win32 {
namespace {

// Replaces the shell's notify call with a recorder and checks what the notifier sends: an add,
// then a modify, then a delete once it goes out of scope. A second test builds the notification
// data directly, without a shell call. The record outlives a test, so the one that counts calls
// clears it first.
struct ShellCall {
  DWORD message;
  NOTIFYICONDATAW data;
};
std::vector<ShellCall> calls;

BOOL WINAPI RecordShellCall(DWORD message, PNOTIFYICONDATAW data) {
  // Copies the structure, since the checks read it after the notifier is gone.
  calls.push_back({message, *data});
  return TRUE;
}

TEST(Balloon, ShowsTheNoticeAndTakesItsIconAwayAfterwards) {
  calls.clear();
  {
    // The inner scope destroys the notifier before the checks, which makes its delete the third
    // call.
    BalloonNotifier notifier(nullptr, &RecordShellCall);
    ASSERT_TRUE(notifier.Notify({"ピコレム", "バックアップ完了: コピー 120、失敗 0", false}));
    ASSERT_TRUE(notifier.Notify({"ピコレム", "バックアップ失敗: 失敗 2、コピー 118", true}));
  }
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
  const NOTIFYICONDATAW& first = calls[0].data;
  EXPECT_NE(first.hWnd, nullptr);
  EXPECT_EQ(first.uFlags & NIF_INFO, static_cast<UINT>(NIF_INFO));
  EXPECT_EQ(std::wstring(first.szInfoTitle), L"ピコレム");
  EXPECT_EQ(std::wstring(first.szInfo), L"バックアップ完了: コピー 120、失敗 0");
  EXPECT_EQ(std::wstring(first.szTip), L"ピコレム");
  EXPECT_EQ(first.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
  EXPECT_NE(first.hIcon, nullptr);

  EXPECT_EQ(calls[1].message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_EQ(std::wstring(calls[1].data.szInfo), L"バックアップ失敗: 失敗 2、コピー 118");
  EXPECT_EQ(calls[1].data.dwInfoFlags, static_cast<DWORD>(NIIF_ERROR));

  EXPECT_EQ(calls[2].message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_EQ(calls[2].data.hWnd, first.hWnd);
  // The shell knows an icon by window and uID together, so the delete must repeat the add's pair.
  EXPECT_EQ(calls[2].data.uID, first.uID);
}

TEST(Balloon, ALongTextIsCutToItsField) {
  const Notice notice{"ピコレム", std::string(400, 'x'), true};
  const NOTIFYICONDATAW data = BalloonData(nullptr, nullptr, notice);
  // szInfo holds 256 units: 255 of the 400 characters and the closing null.
  EXPECT_EQ(std::wstring(data.szInfo).size(), std::size(data.szInfo) - 1);
}

}  // namespace
}  // namespace pikorem::win32
