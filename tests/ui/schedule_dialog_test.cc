// The スケジュール dialog: opened from オプション, its controls where the forms'
// description puts them, what it shows of the settings file's schedule, and
// 登録 with its answers: what was done, or why not in the error display.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "front/schedule_form.h"
#include "schedule/system_schedule.h"
#include "ui/UnitSchedule.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

namespace forms = front::forms;

// The system's schedule as what it was asked.
class RecordingSystem : public SystemSchedule {
 public:
  // Keeps a copy of the schedule and reports success; the text put in done is what the dialog is
  // expected to pass on as its notice.
  Status Install(const Schedule& schedule, const std::string&, std::string& done) override {
    installs.push_back(schedule);
    done = "installed";
    return Status();
  }
  Status Remove(const std::string&, std::string& done) override {
    done = "removed";
    return Status();
  }
  std::vector<std::string> Holds(const std::string&) override { return {}; }
  // In order of the calls, so its size also tells whether one press registered more than once.
  std::vector<Schedule> installs;
};

class ScheduleDialog : public WindowTest {
 protected:
  // Runs before a test calls StartWith, so the environment and the notice hook are already in
  // place when the windows are created.
  void SetUp() override {
    WindowTest::SetUp();
    // The user's service manager is looked for where none runs: a test must
    // never install a timer of the machine's user.
    const std::string runtime = box_.root() + "/runtime";
    // The last argument replaces a value inherited from the user's session, which would otherwise
    // still lead to the real service manager.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (box_.root() + "/config").c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtime + "/none").c_str(), 1);
    saved_notice_ = TFormSchedule::Notice;
    // Collects the notices so a test can compare them. The lambda holds this, so TearDown has to
    // put the earlier one back before the fixture goes away.
    TFormSchedule::Notice = [this](QWidget*, const QString& text) { notices_ << text; };
  }
  void TearDown() override {
    TFormSchedule::Notice = saved_notice_;
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    WindowTest::TearDown();
  }
  // The dialog belongs to program_, so this is valid only after StartWith.
  TFormSchedule& Dialog() { return program_->FormSchedule(); }

  QStringList notices_;
  TFormSchedule::NoticeFn saved_notice_;
};

TEST_F(ScheduleDialog, OpensModallyFromTheOptionsMenu) {
  StartWith("");
  // Looked up by object name, which gives null when no such action exists; hence the fatal check
  // before its text is read.
  QAction* entry = Main().MainMenu1->findChild<QAction*>("N3");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QString::fromUtf8("スケジュールの設定(&S)..."));
  const QList<QAction*> options = Main().MainMenu1->actions();
  ASSERT_GE(options.size(), 3);
  EXPECT_EQ(options[2]->text(), QString::fromUtf8("オプション(&O)"));
  EXPECT_TRUE(options[2]->menu()->actions().contains(entry));
  bool modal = false;
  // Queued first because trigger() does not return while the modal dialog is open. The callback
  // runs inside the dialog's event loop, notes its state and closes it, which lets trigger()
  // return.
  QTimer::singleShot(0, &Main(), [&] {
    modal = Dialog().isVisible() && Dialog().isModal();
    Dialog().CloseBtn->click();
  });
  entry->trigger();
  // Stays false if trigger() returned without running an event loop, so a dialog shown without
  // waiting would fail here too.
  EXPECT_TRUE(modal);
  EXPECT_FALSE(Dialog().isVisible());
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
}

TEST_F(ScheduleDialog, ControlsStandWhereTheFormSaysWithTheirCaptions) {
  StartWith("");
  TFormSchedule& d = Dialog();
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("スケジュール"));
  EXPECT_EQ(d.size(), QSize(forms::kScheduleWidth, forms::kScheduleHeight));
  // Compares a widget's object name and its place, relative to its parent, with the form's
  // description. The checks are not fatal, so one misplaced control does not hide the next.
  auto placed = [](QWidget* widget, const forms::Item& control) {
    EXPECT_EQ(widget->objectName(), control.name);
    EXPECT_EQ(widget->geometry(), QRect(control.place.left, control.place.top, control.place.width,
                                        control.place.height))
        << control.name;
  };
  placed(d.DaysGroup, forms::kDaysGroup);
  // Index 0 is Monday and 6 is Sunday; the other tests pick their days by this order.
  const char* const days[] = {"月", "火", "水", "木", "金", "土", "日"};
  for (int i = 0; i < 7; ++i) {
    placed(d.DayBoxes[i], forms::kDayBoxes[i]);
    EXPECT_EQ(d.DayBoxes[i]->text(), QString::fromUtf8(days[i]));
  }
  placed(d.TimeEdit, forms::kTimeEdit);
  placed(d.DriveBox, forms::kDriveBox);
  EXPECT_EQ(d.DriveBox->text(), QString::fromUtf8("保存先ドライブが接続されたときにも実行する"));
  placed(d.RegisterBtn, forms::kRegisterBtn);
  EXPECT_EQ(d.RegisterBtn->text(), QString::fromUtf8("登録(&E)"));
  placed(d.CloseBtn, forms::kCloseBtn);
  EXPECT_EQ(d.CloseBtn->text(), QString::fromUtf8("閉じる"));
  EXPECT_EQ(d.TimeLabel->text(), QString::fromUtf8("時刻 (HH:MM):"));
}

TEST_F(ScheduleDialog, ShowsTheSettingsFilesSchedule) {
  StartWith("[Schedule]\nDays=Tue,Sun\nTime=06:45\nOnDrive=On\n");
  // The dialog is not shown in this test, so the schedule is loaded by a direct call.
  Dialog().LoadSchedule();
  EXPECT_FALSE(Dialog().DayBoxes[0]->isChecked());
  // Tue and Sun of the settings are the boxes 1 and 6.
  EXPECT_TRUE(Dialog().DayBoxes[1]->isChecked());
  EXPECT_TRUE(Dialog().DayBoxes[6]->isChecked());
  EXPECT_EQ(Dialog().TimeEdit->text(), "06:45");
  EXPECT_TRUE(Dialog().DriveBox->isChecked());
  // The next date depends on the day the test runs, so only the start of the year and the time at
  // the end are fixed.
  EXPECT_TRUE(Dialog().NextLabel->text().startsWith(QString::fromUtf8("次回の予定: 20")))
      << Dialog().NextLabel->text().toStdString();
  EXPECT_TRUE(Dialog().NextLabel->text().endsWith(" 06:45"));
  EXPECT_EQ(Dialog().LastLabel->text(), QString::fromUtf8("前回の実行: なし"));
}

TEST_F(ScheduleDialog, RegisterSavesThenSaysWhyTheSystemCouldNotTakeIt) {
  StartWith("");
  TFormSchedule& d = Dialog();
  d.show();  // loads the schedule
  QApplication::processEvents();
  // Box 2 is Wednesday, saved below as "Wed".
  QTest::mouseClick(d.DayBoxes[2], Qt::LeftButton);
  d.TimeEdit->setFocus();
  QTest::keyClicks(d.TimeEdit, "21:30");
  // Enter in the time presses 登録, the default button.
  QTest::keyClick(d.TimeEdit, Qt::Key_Return);
  // The settings are written even though the system then refuses the schedule, so what the user
  // entered is not lost.
  EXPECT_EQ(ReadSetting("Schedule", "Days"), "Wed");
  EXPECT_EQ(ReadSetting("Schedule", "Time"), "21:30");
  EXPECT_EQ(ReadSetting("Schedule", "OnDrive"), "Off");
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("systemd --user")) << errors_[0].toStdString();
  EXPECT_TRUE(notices_.isEmpty());
  // The failed registration must leave nothing behind in the configuration folder that SetUp
  // points to.
  EXPECT_FALSE(std::filesystem::exists(box_.root() + "/config/systemd"));
  d.hide();
}

TEST_F(ScheduleDialog, ARefusedTimeIsNamedAndNothingSaved) {
  StartWith("");
  TFormSchedule& d = Dialog();
  d.LoadSchedule();
  QTest::mouseClick(d.DayBoxes[0], Qt::LeftButton);
  // Has the form HH:MM, but the hour is above 23.
  QTest::keyClicks(d.TimeEdit, "25:00");
  QTest::mouseClick(d.RegisterBtn, Qt::LeftButton);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("Time=25:00")) << errors_[0].toStdString();
  // "<missing>" is the default that ReadSetting passes, so the key was never written: a refused
  // time also keeps the ticked Monday out of the file.
  EXPECT_EQ(ReadSetting("Schedule", "Days"), "<missing>");
}

TEST_F(ScheduleDialog, ASystemThatTakesItIsTold) {
  StartWith("");
  // Declared before the dialog, which uses it, so that it is destroyed after it.
  RecordingSystem system;
  // A dialog of its own instead of the program's, so that the recording system can be handed in.
  // It leaves scope before the main window is destroyed, so its parent never tries to delete it.
  TFormSchedule d(box_.fs(), box_.SettingsFile(), system, &Main());
  d.LoadSchedule();
  QTest::mouseClick(d.DayBoxes[4], Qt::LeftButton);
  QTest::mouseClick(d.DriveBox, Qt::LeftButton);
  QTest::keyClicks(d.TimeEdit, "8:00");
  QTest::mouseClick(d.RegisterBtn, Qt::LeftButton);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
  // The notice is the text that Install put in done, unchanged.
  EXPECT_EQ(notices_, QStringList{"installed"});
  ASSERT_EQ(system.installs.size(), 1u);
  // Day 4 is Friday, the box clicked above, so boxes and schedule count the days alike.
  EXPECT_TRUE(system.installs[0].days[4]);
  EXPECT_TRUE(system.installs[0].on_drive);
  // Typed as "8:00" and saved with two digits for the hour.
  EXPECT_EQ(ReadSetting("Schedule", "Time"), "08:00");
  EXPECT_EQ(ReadSetting("Schedule", "OnDrive"), "On");
}

}  // namespace
}  // namespace pikorem::testing
