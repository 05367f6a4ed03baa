// TFormHistory: the 履歴 window, opened from the main window's file menu
// ("実行履歴(&H)..."): the runs newest first (front::HistoryList), a run that
// did not end well marked as the result log marks a failed line, and below
// them the log of the chosen run ("ログを表示"), or why it is not there.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

// First: it keeps the macros of <windows.h> away from the file services.
#include "win32/controls.h"
#include "win32/dialog_window.h"

namespace pikorem {

class FileServices;

namespace front {
class HistoryList;
}  // namespace front

class TFormHistory : public win32::DialogForm {
 public:
  enum : int {
    kLabel1 = 3101,
    kListRuns,
    kLabel2,
    kMemoLog,
    kShowLogBtn,
    kCloseBtn,
  };

  TFormHistory(HWND owner, FileServices& fs, const std::string& settings_file);
  ~TFormHistory() override;

  // Reads the history afresh and shows the newest run's log.
  void FormShow();
  // Shows the log of the focused run.
  void ShowLogBtnClick();

  win32::TextLabel Label1;
  win32::VirtualList ListRuns;
  win32::TextLabel Label2;
  HWND MemoLog = nullptr;
  win32::Button ShowLogBtn;
  win32::Button CloseBtn;

  const front::HistoryList& Runs() const { return *runs_; }
  // The text the log pane shows, as the core keeps it.
  std::string LogText() const;

 protected:
  void OnShow() override;
  HWND DefaultButton() const override { return ShowLogBtn.hwnd(); }
  HWND FirstFocus() const override { return ListRuns.hwnd(); }

 private:
  void ShowLog(const std::string& text);
  std::unique_ptr<front::HistoryList> runs_;
};

}  // namespace pikorem
