// The スケジュール dialog of the Win32 window: opened from オプション, its
// controls where the forms' description puts them, and 登録, which registers
// the task through the Task Scheduler's COM interface: the test reads it back
// from Wine's task folder (C:\windows\system32\tasks) and sees it go again
// when the schedule is emptied.
#include <string>
#include <vector>

#include "front/schedule_form.h"
#include "schedule/schedule_name.h"
#include "schedule/system_schedule.h"
#include "win32/UnitSchedule.h"
#include "win32_dialog_fixture.h"

namespace pikorem::testing {
namespace {

namespace forms = front::forms;

// Adds two things to the dialog tests: the texts the dialog would report are collected in
// notices_, and the task registered in the system is removed after each test.
class ScheduleDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The hook is static and outlives the fixture, while its replacement captures this fixture, so
    // the former one is kept for TearDown to put back.
    saved_notice_ = TFormSchedule::Notice;
    TFormSchedule::Notice = [this](HWND, const std::string& text) { notices_.push_back(text); };
  }
  void TearDown() override {
    // No task outlives its test in the prefix.
    std::string done;
    (void)NewSystemSchedule(box_.fs())->Remove(box_.SettingsFile(), done);
    TFormSchedule::Notice = saved_notice_;
    DialogTest::TearDown();
  }
  TFormSchedule& Schedule() { return program_->FormSchedule(); }
  // The task's name is derived from the settings file's path, so the test can work out the file
  // without asking the dialog.
  std::string TaskFile() {
    return "C:\\windows\\system32\\tasks\\" + ScheduleName("Pikorem-", box_.SettingsFile(), true);
  }
  // Runs `in_dialog` inside the dialog opened from the menu, then closes it.
  void InDialog(std::function<void()> in_dialog) {
    // The steps are copied into the queued function and must be queued before the menu command,
    // which blocks until CloseBtn is pressed.
    InLoop([this, in_dialog] {
      in_dialog();
      Press(Schedule().CloseBtn.hwnd());
    });
    Menu(TFormMain::kN3);
  }

  std::vector<std::string> notices_;
  TFormSchedule::NoticeFn saved_notice_;
};

TEST_F(ScheduleDialog, OpensFromTheOptionsMenuWithItsControlsInPlace) {
  StartWith("[Schedule]\r\nDays=Tue,Sun\r\nTime=06:45\r\nOnDrive=On\r\n");
  wchar_t caption[64] = {};
  GetMenuStringW(GetMenu(Form()), TFormMain::kN3, caption, 64, MF_BYCOMMAND);
  EXPECT_EQ(win32::Narrow(caption), win32::Text("スケジュールの設定(&S)..."));
  bool showing = false, main_disabled = false;
  std::vector<bool> days;
  std::string time, next;
  bool drive = false, first_focused = false;
  InDialog([&] {
    TFormSchedule& s = Schedule();
    showing = s.Showing();
    main_disabled = !IsWindowEnabled(Form());
    // The boxes run from Monday to Sunday, so Tue and Sun are indexes 1 and 6.
    for (std::size_t i = 0; i < forms::kDayBoxes.size(); ++i) {
      HWND box = s.DayBoxes[i].hwnd();
      days.push_back(Checked(box));
      const RECT place = PlaceIn(box);
      const forms::Place& want = forms::kDayBoxes[i].place;
      EXPECT_EQ(place.left, want.left);
      EXPECT_EQ(place.top, want.top);
      EXPECT_EQ(TextOf(box), win32::Text(forms::kDayBoxes[i].text));
    }
    for (const auto& [hwnd, control] :
         std::vector<std::pair<HWND, forms::Item>>{{s.TimeEdit.hwnd(), forms::kTimeEdit},
                                                   {s.DriveBox.hwnd(), forms::kDriveBox},
                                                   {s.RegisterBtn.hwnd(), forms::kRegisterBtn},
                                                   {s.CloseBtn.hwnd(), forms::kCloseBtn}}) {
      const RECT place = PlaceIn(hwnd);
      EXPECT_EQ(place.left, control.place.left) << control.name;
      EXPECT_EQ(place.top, control.place.top) << control.name;
      EXPECT_EQ(place.right - place.left, control.place.width) << control.name;
      // A control described with an empty text is not compared.
      if (*control.text) {
        EXPECT_EQ(TextOf(hwnd), win32::Text(control.text));
      }
    }
    RECT client{};
    GetClientRect(s.hwnd(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(client.right, forms::kScheduleWidth);
    EXPECT_EQ(client.bottom, forms::kScheduleHeight);
    time = TextOf(s.TimeEdit.hwnd());
    drive = Checked(s.DriveBox.hwnd());
    next = TextOf(s.NextLabel.hwnd());
  });
  EXPECT_TRUE(showing);
  EXPECT_TRUE(main_disabled);
  EXPECT_EQ(days, (std::vector<bool>{false, true, false, false, false, false, true}));
  EXPECT_EQ(time, "06:45");

  // The dialog opens with the focus on Monday's box.
  InLoop([&] {
    first_focused = GetFocus() == Schedule().DayBoxes[0].hwnd();
    SetFocus(Schedule().DriveBox.hwnd());
    // The key is posted and only handled once this step returns, so closing is queued as a further
    // step. Closing at once would end the dialog before Enter took effect.
    PostKey(Schedule().DriveBox.hwnd(), VK_RETURN);
    InLoop([&] {
      // Enter off a push button presses 登録, the default button.
      Press(Schedule().CloseBtn.hwnd());
    });
  });
  Menu(TFormMain::kN3);
  EXPECT_TRUE(first_focused);
  // This single notice shows that Enter did register, since nothing else in the test presses that
  // button.
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_EQ(ReadSetting("Schedule", "Days"), "Tue,Sun");
  EXPECT_TRUE(drive);
  // A search limited to position 0 is a test for the beginning of the text. It stops after the
  // "20" of the year because the date depends on the day of the run.
  EXPECT_EQ(next.rfind(win32::Text("次回の予定: 20"), 0), 0u) << next;
  EXPECT_FALSE(Schedule().Showing());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ScheduleDialog, RegisterMakesTheTaskAndAnEmptyScheduleRemovesIt) {
  StartWith("");
  InDialog([&] {
    TFormSchedule& s = Schedule();
    // Indexes 0 and 4 are Monday and Friday.
    Press(s.DayBoxes[0].hwnd());
    Press(s.DayBoxes[4].hwnd());
    SetText(s.TimeEdit.hwnd(), "09:05");
    Press(s.DriveBox.hwnd());
    Press(s.RegisterBtn.hwnd());
  });
  EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_[0]);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("Pikorem-"), std::string::npos) << notices_[0];
  EXPECT_EQ(ReadSetting("Schedule", "Days"), "Mon,Fri");
  EXPECT_EQ(ReadSetting("Schedule", "Time"), "09:05");
  EXPECT_EQ(ReadSetting("Schedule", "OnDrive"), "On");
  // Wine keeps the task's settings (not its triggers and actions).
  ASSERT_TRUE(box_.Exists(TaskFile())) << TaskFile();
  const std::string task = box_.ReadFile(TaskFile());
  // These settings let a backup start and go on under battery power, make up for a missed start,
  // and ignore a new start while one is still running.
  for (const char* setting : {"<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>",
                              "<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>",
                              "<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>",
                              "<StartWhenAvailable>true</StartWhenAvailable>"}) {
    EXPECT_NE(task.find(setting), std::string::npos) << setting << "\n" << task;
  }
  EXPECT_NE(task.find(box_.SettingsFile()), std::string::npos);

  std::string state;
  InDialog([&] {
    TFormSchedule& s = Schedule();
    // Read on the second opening, before anything is changed, so it shows that the dialog finds
    // the registered task again.
    state = TextOf(s.StateLabel.hwnd());
    // Pressing the same two boxes clears them. The time and the drive box are left alone: having
    // no days is enough to remove the task.
    Press(s.DayBoxes[0].hwnd());
    Press(s.DayBoxes[4].hwnd());
    Press(s.RegisterBtn.hwnd());
  });
  EXPECT_NE(state.find(ScheduleName("Pikorem-", box_.SettingsFile(), true)), std::string::npos)
      << state;
  // The key stays with an empty value, unlike a schedule that was never saved, which reads as
  // "<missing>".
  EXPECT_EQ(ReadSetting("Schedule", "Days"), "");
  EXPECT_FALSE(box_.Exists(TaskFile()));
  EXPECT_EQ(notices_.size(), 2u);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ScheduleDialog, ARefusedTimeGoesToTheErrorDisplay) {
  StartWith("");
  InDialog([&] {
    TFormSchedule& s = Schedule();
    Press(s.DayBoxes[2].hwnd());
    // The hour is out of range while a day is ticked, so the time is the only reason to refuse.
    SetText(s.TimeEdit.hwnd(), "25:00");
    Press(s.RegisterBtn.hwnd());
  });
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Time=25:00"), std::string::npos) << errors_[0];
  EXPECT_TRUE(notices_.empty());
  // A refused schedule leaves nothing behind: the ticked day is not written, no task is made and
  // no notice appears.
  EXPECT_EQ(ReadSetting("Schedule", "Days"), "<missing>");
  EXPECT_FALSE(box_.Exists(TaskFile()));
}

}  // namespace
}  // namespace pikorem::testing
