// The notification-area balloon that tells of a run's end where no window is
// in front of the user (a run started by /auto): an icon of the program in the
// notification area with a balloon (NIF_INFO) whose title is the notice's
// title and whose text is its body, an error balloon for a failure. The
// system's call goes through a seam, so that a test can read what would be
// shown.
#pragma once

#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

#include "history/notifier.h"

namespace pikorem::win32 {

// The balloon's data for `notice`: icon `icon` of window `owner`, the tip
// "ピコレム", the title and the text cut to their fields' size.
NOTIFYICONDATAW BalloonData(HWND owner, HICON icon, const Notice& notice);

class BalloonNotifier final : public Notifier {
 public:
  // Shell_NotifyIconW, or what stands in for it in a test.
  using ShellNotify = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAW data);

  // `owner` null: a hidden window of the notifier's own receives the icon's
  // messages.
  explicit BalloonNotifier(HWND owner = nullptr, ShellNotify shell = &Shell_NotifyIconW);
  // Takes the icon out of the notification area.
  ~BalloonNotifier() override;
  BalloonNotifier(const BalloonNotifier&) = delete;
  BalloonNotifier& operator=(const BalloonNotifier&) = delete;

  // Puts the icon in the notification area (once) and shows the balloon.
  bool Notify(const Notice& notice) override;
  // Whether the icon is in the notification area (a notice was shown).
  bool shown() const { return shown_; }

  // Handles the messages of this thread for `milliseconds`: a program that
  // ends after its notice (a run by /auto) keeps the balloon on screen so
  // long, as the icon goes with the notifier.
  static void Linger(DWORD milliseconds);

 private:
  ShellNotify shell_;
  HWND owner_;
  HWND own_window_ = nullptr;
  HICON icon_ = nullptr;
  bool shown_ = false;
};

}  // namespace pikorem::win32
