/*
 * Builds the schedule dialog's controls and ties them to a schedule editor that holds the values
 * being edited. Day, time and drive handlers pass a change to the editor at once, so registering
 * reads nothing back from the controls. Showing the dialog runs the load, which goes the other
 * way, from editor to controls. The three text labels are refilled from the editor after a load
 * and after each registration attempt.
 */
#include "win32/UnitSchedule.h"

#include <ctime>

#include "front/schedule_form.h"
#include "win32/wide_text.h"

namespace pikorem {

using win32::Text;

namespace {

namespace forms = front::forms;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

TFormSchedule::NoticeFn TFormSchedule::Notice = [](HWND owner, const std::string& text) {
  MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(Text(win32::kTitle)).c_str(),
              MB_OK | MB_ICONINFORMATION);
};

// Creates the controls without schedule values; those arrive with LoadSchedule, which OnShow
// calls.
TFormSchedule::TFormSchedule(FileServices& fs, const std::string& settings_file,
                             SystemSchedule& system, HWND owner)
    : win32::DialogForm(Placement::kOverAnchor), editor_(fs, settings_file, system) {
  set_anchor(owner);
  CreateFrame(owner, forms::kScheduleTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
              forms::kScheduleWidth, forms::kScheduleHeight, true);
  DaysGroup.Create(
      {.at = {hwnd(), kDaysGroup, forms::kDaysGroup.place}, .text = Text(forms::kDaysGroup.text)});
  for (std::size_t i = 0; i < DayBoxes.size(); ++i) {
    const forms::Item& day = forms::kDayBoxes[i];
    // The boxes are children of the group, so their identifiers are looked up there: index 0 gets
    // 5002, index 6 gets 5008, and kTimeLabel follows at 5009.
    DayBoxes[i].Create({.at = {DaysGroup.hwnd(), kDayBox1 + static_cast<int>(i), day.place},
                        .text = Text(day.text)});
    DayBoxes[i].on_click = [this, i] {
      editor_.SetDay(static_cast<int>(i), DayBoxes[i].Checked());
    };
  }
  TimeLabel.Create(
      {.at = {hwnd(), kTimeLabel, forms::kTimeLabel.place}, .text = Text(forms::kTimeLabel.text)});
  TimeEdit.Create({.at = {hwnd(), kTimeEdit, forms::kTimeEdit.place}});
  // The limit holds for typed text only; text set by the program may be longer.
  SendMessageW(TimeEdit.hwnd(), EM_LIMITTEXT, 5, 0);
  TimeEdit.on_change = [this] {
    // Setting an edit's text also raises its change notification, so without the flag a load would
    // send the time back to the editor as a user's edit.
    if (!loading_) editor_.SetTime(TimeEdit.GetText());
  };
  DriveBox.Create(
      {.at = {hwnd(), kDriveBox, forms::kDriveBox.place}, .text = Text(forms::kDriveBox.text)});
  DriveBox.on_click = [this] { editor_.SetOnDrive(DriveBox.Checked()); };
  NextLabel.Create({.at = {hwnd(), kNextLabel, forms::kNextLabel.place}});
  LastLabel.Create({.at = {hwnd(), kLastLabel, forms::kLastLabel.place}});
  StateLabel.Create({.at = {hwnd(), kStateLabel, forms::kStateLabel.place}});
  RegisterBtn.Create({.at = {hwnd(), kRegisterBtn, forms::kRegisterBtn.place},
                      .text = Text(forms::kRegisterBtn.text),
                      .default_button = true});
  RegisterBtn.on_click = [this] { RegisterBtnClick(); };
  CloseBtn.Create(
      {.at = {hwnd(), kCloseBtn, forms::kCloseBtn.place}, .text = Text(forms::kCloseBtn.text)});
  CloseBtn.on_click = [this] { CloseBtnClick(); };
}

void TFormSchedule::LoadSchedule() {
  // Must come first: the controls below copy what the editor has just read.
  editor_.Load(Now());
  loading_ = true;
  for (std::size_t i = 0; i < DayBoxes.size(); ++i) DayBoxes[i].SetChecked(editor_.days()[i]);
  TimeEdit.SetText(editor_.time());
  DriveBox.SetChecked(editor_.on_drive());
  loading_ = false;
  ShowState();
}

void TFormSchedule::ShowState() {
  NextLabel.SetText(editor_.NextText());
  LastLabel.SetText(editor_.LastText());
  StateLabel.SetText(editor_.StateText());
}

void TFormSchedule::RegisterBtnClick() {
  const front::ScheduleEditor::Outcome outcome = editor_.Register(Now());
  // Before the outcome is tested, so the labels are refreshed after a failure too.
  ShowState();
  if (!outcome.ok) {
    win32::ShowError(outcome.message);
    return;
  }
  if (Notice) Notice(hwnd(), outcome.message);
}

// Registers nothing; the next showing loads the schedule again.
void TFormSchedule::CloseBtnClick() { Close(kResultOk); }

}  // namespace pikorem
