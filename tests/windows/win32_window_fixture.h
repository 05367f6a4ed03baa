// The Win32 window program's windows over a sandbox, driven as a user drives
// them: by their controls' identifiers and messages. The error display becomes
// a list the test can read.
#pragma once

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/sandbox.h"
#include "win32/UnitMain.h"
#include "win32/controls.h"
#include "win32/program.h"
#include "win32/wide_text.h"

namespace pikorem::testing {

// A message-only window that runs a function when a posted message reaches it:
// inside the next message pump, which during a run is the run's own.
class PostedCall : public win32::Window {
 public:
  PostedCall() {
    CreateWindowOfClass("PikoremTestCall", "", 0, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
  }
  void Post(std::function<void()> call) {
    calls_.push_back(std::move(call));
    PostMessageW(hwnd(), WM_APP, 0, 0);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message != WM_APP) return Window::HandleMessage(message, wparam, lparam);
    if (!calls_.empty()) {
      std::function<void()> call = std::move(calls_.front());
      calls_.erase(calls_.begin());
      call();
    }
    return 0;
  }

 private:
  std::vector<std::function<void()>> calls_;
};

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::InitControls();
    saved_display_ = win32::ErrorDisplayHook();
    win32::ErrorDisplayHook() = [this](const std::string& text) { errors_.push_back(text); };
  }
  void TearDown() override {
    program_.reset();
    Pump();
    win32::ErrorDisplayHook() = saved_display_;
  }

  // Creates the windows with `settings` (a system path) and shows the main window.
  void Start(const std::string& settings) {
    program_ = std::make_unique<win32::Program>(box_.fs(), settings);
    Main().Show();
    Pump();
  }
  // The sandbox's settings file with these lines added.
  void StartWith(const std::string& lines) {
    const std::string before =
        box_.Exists(box_.SettingsFile()) ? box_.ReadFile(box_.SettingsFile()) + "\r\n" : "";
    box_.WriteSettings(before + lines);
    Start(box_.SettingsFile());
  }
  std::string ReadSetting(const char* section, const char* key) {
    return box_.fs().ReadProfileString(box_.SettingsFile(), section, key, "<missing>");
  }

  // Handles every pending message, as the message loop does.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Runs `during` once, inside the first message pump of the next run.
  void DuringRun(std::function<void()> during) {
    Main().Binding().set_pump_interval(front::RunBinding::Clock::duration::zero());
    call_.Post(std::move(during));
  }

  TFormMain& Main() { return program_->FormMain(); }
  HWND Form() { return Main().hwnd(); }
  // A control of the main window by its identifier: toolbar buttons are on
  // Panel1, the progress bar on Panel2, the label and lists on Panel3.
  HWND Item(int id) {
    for (int panel : {TFormMain::kPanel1, TFormMain::kPanel2, TFormMain::kPanel3}) {
      if (HWND found = GetDlgItem(GetDlgItem(Form(), panel), id)) return found;
    }
    return GetDlgItem(Form(), id);
  }
  void Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }
  void Menu(int id) { SendMessageW(Form(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
  // Texts are read and set as the user's controls hold them (UTF-16) and
  // compared in the core's form.
  static std::string TextOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return win32::Narrow(text);
  }
  static void SetText(HWND window, const std::string& text) {
    SetWindowTextW(window, win32::Wide(text).c_str());
  }
  std::string Panel(int panel) {
    wchar_t text[1024] = {};
    HWND bar = Item(TFormMain::kStatusBar1);
    if (panel >= SendMessageW(bar, SB_GETPARTS, 0, 0)) return "<none>";
    SendMessageW(bar, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(text));
    return win32::Narrow(text);
  }
  int Panels() {
    return static_cast<int>(SendMessageW(Item(TFormMain::kStatusBar1), SB_GETPARTS, 0, 0));
  }
  // The rows a list control shows, read back through the control.
  std::vector<std::string> Rows(int id) {
    HWND list = Item(id);
    std::vector<std::string> rows;
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i) {
      wchar_t text[4096] = {};
      LVITEMW item{};
      item.iSubItem = 0;
      item.pszText = text;
      item.cchTextMax = static_cast<int>(std::size(text));
      SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
      rows.push_back(win32::Narrow(text));
    }
    return rows;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The picture a list control draws beside a row (0: the error mark).
  int ImageOf(int id, int row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(Item(id), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
  }
  static const std::string& T(const char* utf8) { return win32::Text(utf8); }

  Sandbox box_;
  std::unique_ptr<win32::Program> program_;
  std::vector<std::string> errors_;
  PostedCall call_;

 private:
  win32::ErrorDisplay saved_display_;
};

}  // namespace pikorem::testing
