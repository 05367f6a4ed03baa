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

TFormSchedule::TFormSchedule(FileServices& fs, const std::string& settings_file,
                             SystemSchedule& system, HWND owner)
    : win32::DialogForm(Placement::kOverAnchor), editor_(fs, settings_file, system) {
  set_anchor(owner);
  CreateFrame(owner, forms::kScheduleTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
              forms::kScheduleWidth, forms::kScheduleHeight, true);
  const auto& g = forms::kDaysGroup.place;
  DaysGroup.Create(hwnd(), kDaysGroup, Text(forms::kDaysGroup.caption), g.left, g.top, g.width,
                   g.height);
  for (std::size_t i = 0; i < DayBoxes.size(); ++i) {
    const forms::Control& day = forms::kDayBoxes[i];
    DayBoxes[i].Create(DaysGroup.hwnd(), kDayBox1 + static_cast<int>(i), Text(day.caption),
                       day.place.left, day.place.top, day.place.width, day.place.height);
    DayBoxes[i].on_click = [this, i] {
      editor_.SetDay(static_cast<int>(i), DayBoxes[i].Checked());
    };
  }
  auto place = [](win32::Control& control, const forms::Control& form) {
    control.Move(form.place.left, form.place.top, form.place.width, form.place.height);
  };
  const auto& t = forms::kTimeLabel.place;
  TimeLabel.Create(hwnd(), kTimeLabel, Text(forms::kTimeLabel.caption), t.left, t.top, t.width,
                   t.height);
  const auto& e = forms::kTimeEdit.place;
  TimeEdit.Create(hwnd(), kTimeEdit, "", e.left, e.top, e.width, e.height);
  SendMessageW(TimeEdit.hwnd(), EM_LIMITTEXT, 5, 0);
  TimeEdit.on_change = [this] {
    if (!loading_) editor_.SetTime(TimeEdit.GetText());
  };
  const auto& d = forms::kDriveBox.place;
  DriveBox.Create(hwnd(), kDriveBox, Text(forms::kDriveBox.caption), d.left, d.top, d.width,
                  d.height);
  DriveBox.on_click = [this] { editor_.SetOnDrive(DriveBox.Checked()); };
  NextLabel.Create(hwnd(), kNextLabel, "", 0, 0, 0, 0);
  place(NextLabel, forms::kNextLabel);
  LastLabel.Create(hwnd(), kLastLabel, "", 0, 0, 0, 0);
  place(LastLabel, forms::kLastLabel);
  StateLabel.Create(hwnd(), kStateLabel, "", 0, 0, 0, 0);
  place(StateLabel, forms::kStateLabel);
  const auto& r = forms::kRegisterBtn.place;
  RegisterBtn.Create(hwnd(), kRegisterBtn, Text(forms::kRegisterBtn.caption), r.left, r.top,
                     r.width, r.height, 0, true);
  RegisterBtn.on_click = [this] { RegisterBtnClick(); };
  const auto& c = forms::kCloseBtn.place;
  CloseBtn.Create(hwnd(), kCloseBtn, Text(forms::kCloseBtn.caption), c.left, c.top, c.width,
                  c.height);
  CloseBtn.on_click = [this] { CloseBtnClick(); };
}

void TFormSchedule::LoadSchedule() {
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
  ShowState();
  if (!outcome.ok) {
    win32::ShowError(outcome.message);
    return;
  }
  if (Notice) Notice(hwnd(), outcome.message);
}

void TFormSchedule::CloseBtnClick() { Close(kResultOk); }

}  // namespace pikorem
