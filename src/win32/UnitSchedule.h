// TFormSchedule: the スケジュール dialog, opened from the main window's
// オプション menu. It draws the schedule's editing (front::ScheduleEditor):
// the weekdays, the time, the drive's box, the next time, the last run; 登録
// saves the schedule and registers it in the Task Scheduler, and says what it
// did.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>

// First: it keeps the macros of <windows.h> away from the file services.
#include "win32/controls.h"

#include "front/schedule_editor.h"
#include "win32/dialog_window.h"

namespace pikorem {

class FileServices;
class SystemSchedule;

class TFormSchedule : public win32::DialogForm {
 public:
  enum : int {
    kDaysGroup = 5001,
    kDayBox1,  // .. kDayBox1 + 6
    kTimeLabel = kDayBox1 + 7,
    kTimeEdit,
    kDriveBox,
    kNextLabel,
    kLastLabel,
    kStateLabel,
    kRegisterBtn,
    kCloseBtn,
  };

  // Tells what 登録 did, where it succeeded: a message box "ピコレム" with the
  // information icon. Tests replace it. (A failure goes to the error display.)
  using NoticeFn = std::function<void(HWND owner, const std::string& text)>;
  static NoticeFn Notice;

  TFormSchedule(FileServices& fs, const std::string& settings_file, SystemSchedule& system,
                HWND owner);

  front::ScheduleEditor& Editor() { return editor_; }

  // Reads the schedule and the history afresh and shows them (at each showing).
  void LoadSchedule();
  void RegisterBtnClick();
  void CloseBtnClick();

  win32::ControlGroup DaysGroup;
  std::array<win32::CheckBox, 7> DayBoxes;
  win32::Label TimeLabel;
  win32::Edit TimeEdit;
  win32::CheckBox DriveBox;
  win32::Label NextLabel;
  win32::Label LastLabel;
  win32::Label StateLabel;
  win32::Button RegisterBtn;
  win32::Button CloseBtn;

 protected:
  void OnShow() override { LoadSchedule(); }
  HWND DefaultButton() const override { return RegisterBtn.hwnd(); }
  HWND FirstFocus() const override { return DayBoxes[0].hwnd(); }

 private:
  void ShowState();

  front::ScheduleEditor editor_;
  bool loading_ = false;
};

}  // namespace pikorem
