// TFormMain: the main window. It shows the toolbar, the progress bar, the found
// list and the result log, carries the menu, provides the run monitor and
// forwards the run to the backup engine.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// First: it keeps the macros of <windows.h> away from the file services.
#include "win32/controls.h"
#include "win32/dialog_window.h"
#include "win32/notify_balloon.h"

#include "front/forms.h"
#include "front/run_control.h"
#include "front/run_view.h"

namespace pikorem {

class BackupEngine;
class FileServices;
class ParamModel;
class TFormHistory;

// The window draws what the front-end layer's run control tells it
// (front::RunView) and forwards its commands to it.
class TFormMain : public win32::Form, private front::RunView {
 public:
  // Control and menu identifiers (GetDlgItem on the control's parent; the menu
  // entries' WM_COMMAND).
  enum Id : int {
    kPanel1 = 100,
    kSpeedButton1 = 101,
    kSpeedButton2 = 102,
    kSpeedButton3 = 103,
    kPanel2 = 110,
    kProgBar = 111,
    kPanel3 = 120,
    kDisplayLabel = 121,
    kListBox1 = 122,
    kSplitter1 = 123,
    kListBox2 = 124,
    kStatusBar1 = 130,
    kExit1 = 201,
    kR2 = 202,
    kN2 = 203,
    kN1 = 204,
    kA1 = 205,
    kNextFailure = 206,
    kHistory1 = 207,
    kN3 = 208,  // オプション > スケジュールの設定(&S)...
  };

  // Asks where to save the result log: a path as the core keeps it, or an empty
  // text when the user cancels. Tests replace it.
  using SaveFilePickerFn = std::function<std::string(HWND owner)>;
  static SaveFilePickerFn SaveFilePicker;
  // Asks at start whether to back up now, the last successful backup being
  // old (the question, as the core keeps it): true for yes. Tests replace it.
  using BackupNowQuestionFn = std::function<bool(HWND owner, const std::string& question)>;
  static BackupNowQuestionFn BackupNowQuestion;
  // What shows the balloon of an /auto run's end (Shell_NotifyIconW), and how
  // long the balloon stays on screen before a window that closes after the
  // run takes it away. Tests replace them.
  static win32::BalloonNotifier::ShellNotify NoticeShell;
  static DWORD NoticeLinger;

  explicit TFormMain(FileServices& fs);
  ~TFormMain() override;

  // What the window needs of the windows created after it: the parameters the
  // run reads, how to load them into the parameters dialog, and the dialogs the
  // menu opens (null: none).
  struct Forms {
    ParamModel* params = nullptr;
    std::function<void()> load_params;
    win32::DialogForm* para = nullptr;
    win32::DialogForm* version = nullptr;
    win32::DialogForm* schedule = nullptr;
  };
  void SetForms(const Forms& forms);

  // Shows the window: at its kept place and size, or centred at its documented
  // size, then FormShow.
  void Show();
  // Posts WM_QUIT when the window is gone (the program's own window).
  void set_quit_on_destroy(bool quit) { quit_on_destroy_ = quit; }

  // Event handlers.
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void R2Click();
  void N2Click();
  void N1Click();
  void A1Click();
  void Exit1Click();
  void SpeedButton1Click() { R2Click(); }
  void SpeedButton2Click() { N1Click(); }
  void SpeedButton3Click() { N2Click(); }
  // The result log's "ログを保存…": every line into a text file.
  void SaveLogClick();
  // The second status panel, and F8: the result log's next failed line.
  void FailuresClick();
  // /auto: a run of the saved settings, recorded as the schedule's; the
  // window closes after it when nothing failed, else it stays on the failure.
  // Its end is told by a balloon (failures always, a success by [History]
  // NotifySuccess=), which stays while the window does.
  void AutoRun();
  // Started by the schedule (/auto), before it is shown: no question at start
  // about an old last backup, the run is coming.
  void set_automatic() { automatic_ = true; }
  // The window's keys (F8): true when `msg` was one and was handled. Every
  // loop that takes the main window's messages calls it first.
  bool TranslateKey(MSG* msg);
  // ファイル > 実行履歴: the 履歴 window.
  void History1Click();
  // オプション > スケジュールの設定: the schedule dialog.
  void N3Click();
  // At start: when the last backup ran, and the question when it is old.
  void ShowLastBackup();
  TFormHistory* FormHistory() const { return history_.get(); }

  front::RunControl& Control() { return *control_; }
  front::RunBinding& Binding() { return control_->Binding(); }
  BackupEngine& Engine() { return control_->Engine(); }
  // True once the window was asked to close while a run was in progress.
  bool CloseRequested() const { return control_ && control_->CloseRequested(); }
  // The longest time between two rounds of message handling during the runs
  // so far, in milliseconds (the benchmark's figure of responsiveness).
  double LongestPause() const { return longest_pause_ms_; }
  // Where the run stood when that pause ended: the run's status then.
  const std::string& LongestPauseStatus() const { return longest_pause_status_; }

  // Controls, named as they are documented.
  win32::Panel Panel1;
  win32::FlatButton SpeedButton1;
  win32::FlatButton SpeedButton2;
  win32::FlatButton SpeedButton3;
  win32::Panel Panel2;
  win32::ProgressBar ProgBar;
  win32::Panel Panel3;
  win32::Label DisplayLabel;
  win32::VirtualList ListBox1;
  win32::Splitter Splitter1;
  win32::VirtualList ListBox2;
  win32::StatusBar StatusBar1;
  HMENU MainMenu1 = nullptr;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void BuildLayout();
  void BuildMenu();
  void Layout();
  // Shows a dialog modally, unless the program is ending: then it closes at once.
  void ShowModal(win32::DialogForm* dialog);
  // The window's place and size from the settings file; false when none is kept.
  bool RestoreGeometry();
  void SaveGeometry();
  void Command(int id);
  // What a menu entry or a toolbar button of the forms' description does here.
  void Perform(front::forms::Command command);
  static int IdOf(front::forms::Command command);
  static int ButtonIdOf(front::forms::Command command);
  static int PictureOf(front::forms::Command command);
  win32::FlatButton* ButtonOf(front::forms::Command command);

  // front::RunView
  void ShowStatus(const std::string& text) override;
  void ShowSecondPanel(const front::SecondPanel& panel) override;
  void ShowFoundRows(std::size_t rows) override;
  void ShowLogRows(std::size_t rows) override;
  void ShowProgress(int min, int max, int position) override;
  void ShowExtensions(const std::string& text) override;
  void SetCommandState(bool start, bool parameters, bool stop) override;
  void ResetCursor() override;
  void FocusFoundList() override;
  void HandlePendingEvents() override;
  void CloseAfterRun() override;
  void StartTicks(std::chrono::milliseconds interval, std::function<void()> tick) override;
  void StopTicks() override;
  bool ConfirmShortSpace(const std::string& question) override;

  FileServices& fs_;
  Forms forms_;
  std::unique_ptr<front::RunControl> control_;
  bool shown_before_ = false;
  double ticks_per_ms_ = 1;
  long long last_events_ = 0;  // when messages were last handled (ticks)
  double longest_pause_ms_ = 0;
  std::string longest_pause_status_;
  bool quit_on_destroy_ = false;
  bool automatic_ = false;
  HACCEL accelerators_ = nullptr;
  std::function<void()> tick_;
  int list1_height_ = 173;  // ListBox1's height, which the splitter changes
  std::unique_ptr<TFormHistory> history_;
  std::unique_ptr<win32::BalloonNotifier> notifier_;  // an /auto run's
};

}  // namespace pikorem
