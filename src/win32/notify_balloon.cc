#include "win32/notify_balloon.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "win32/resource.h"

namespace pikorem::win32 {

namespace {

// The icon's number among the owner's icons.
constexpr UINT kIconId = 1;

// The notices are UTF-8 whatever the system's code page: into `buffer` of
// `capacity` units, cut to fit (never inside a character), ending with a zero.
void CopyUtf8(const std::string& text, wchar_t* buffer, int capacity) {
  std::wstring wide(text.size(), L'\0');
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       wide.data(), static_cast<int>(wide.size()));
  wide.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  std::size_t fit = std::min<std::size_t>(wide.size(), static_cast<std::size_t>(capacity - 1));
  if (fit > 0 && fit < wide.size() && IS_HIGH_SURROGATE(wide[fit - 1])) --fit;
  wide.copy(buffer, fit);
  buffer[fit] = L'\0';
}

}  // namespace

NOTIFYICONDATAW BalloonData(HWND owner, HICON icon, const Notice& notice) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kIconId;
  data.uFlags = NIF_ICON | NIF_TIP | NIF_INFO;
  data.hIcon = icon;
  CopyUtf8(notice.title, data.szTip, static_cast<int>(std::size(data.szTip)));
  CopyUtf8(notice.title, data.szInfoTitle, static_cast<int>(std::size(data.szInfoTitle)));
  CopyUtf8(notice.body, data.szInfo, static_cast<int>(std::size(data.szInfo)));
  data.dwInfoFlags = notice.urgent ? NIIF_ERROR : NIIF_INFO;
  return data;
}

BalloonNotifier::BalloonNotifier(HWND owner, ShellNotify shell) : shell_(shell), owner_(owner) {
  if (owner_ == nullptr) {
    own_window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    owner_ = own_window_;
  }
  icon_ = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PIKOREM));
  if (icon_ == nullptr) icon_ = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
}

BalloonNotifier::~BalloonNotifier() {
  if (shown_) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = kIconId;
    shell_(NIM_DELETE, &data);
  }
  if (own_window_ != nullptr) DestroyWindow(own_window_);
}

void BalloonNotifier::Linger(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

bool BalloonNotifier::Notify(const Notice& notice) {
  if (owner_ == nullptr) return false;
  NOTIFYICONDATAW data = BalloonData(owner_, icon_, notice);
  if (!shown_) {
    shown_ = shell_(NIM_ADD, &data) != FALSE;
    return shown_;
  }
  return shell_(NIM_MODIFY, &data) != FALSE;
}

}  // namespace pikorem::win32
