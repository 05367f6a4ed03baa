// The program's windows over a sandbox, for the dialogs' tests: the parameters,
// source list and version dialogs, found by their controls' identifiers. Modal
// dialogs are driven from inside their own message loop: InLoop runs a step
// there. The shell's folder picker is never opened; a test that presses 参照
// replaces it.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "win32/UnitPara.h"
#include "win32/UnitSource.h"
#include "win32/UnitVersion.h"
#include "win32/dialog_window.h"
#include "win32_window_fixture.h"

namespace pikorem::testing {

class DialogTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    saved_picker_ = TFormPara::FolderPicker;
    TFormPara::FolderPicker = [](const BROWSEINFOW&) -> std::string {
      ADD_FAILURE() << "the shell's folder picker was opened";
      return {};
    };
  }
  void TearDown() override {
    Steps().clear();
    TFormPara::FolderPicker = saved_picker_;
    Win32WindowTest::TearDown();
  }

  TFormPara& Para() { return program_->FormPara(); }
  TFormSource& Source() { return program_->FormSource(); }
  TFormVersion& Version() { return program_->FormVersion(); }

  // Runs `step` from the message loop that runs next (a modal dialog's).
  static void InLoop(std::function<void()> step) {
    Steps().push_back(std::move(step));
    SetTimer(nullptr, 0, 10, RunStep);
  }
  // Presses a key in `control` through the message loop that runs next.
  static void PostKey(HWND control, UINT key) {
    PostMessageW(control, WM_KEYDOWN, key, 1);
    PostMessageW(control, WM_KEYUP, key, 0xC0000001);
  }
  // The control `id` anywhere in `window`.
  static HWND Find(HWND window, int id) {
    Search search{id, nullptr};
    EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  static RECT PlaceIn(HWND control) { return win32::PlaceOf(control); }
  static void Press(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
  static bool Checked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  static POINT Centre(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

 private:
  struct Search {
    int id;
    HWND found;
  };
  static BOOL CALLBACK FindChild(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
  }
  static std::deque<std::function<void()>>& Steps() {
    static std::deque<std::function<void()>> steps;
    return steps;
  }
  static void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (Steps().empty()) return;
    std::function<void()> step = std::move(Steps().front());
    Steps().pop_front();
    step();
  }

  TFormPara::FolderPickerFn saved_picker_;
};

}  // namespace pikorem::testing
