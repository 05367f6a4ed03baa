// TFormSchedule: the スケジュール dialog, opened from the main window's
// オプション menu. It draws the schedule's editing (front::ScheduleEditor):
// the weekdays, the time, the drive's box, the next time, the last run; 登録
// saves the schedule and makes it the system's, and says what it did.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "front/schedule_editor.h"
#include "ui/dialog_base.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pikorem {

class FileServices;
class SystemSchedule;

class TFormSchedule : public ui::DialogBase {
 public:
  // Tells what 登録 did, where it succeeded: a message box "ピコレム" with the
  // information icon. Tests replace it. (A failure goes to the error display.)
  using NoticeFn = std::function<void(QWidget* owner, const QString& text)>;
  static NoticeFn Notice;

  TFormSchedule(FileServices& fs, const std::string& settings_file, SystemSchedule& system,
                QWidget* parent = nullptr);
  ~TFormSchedule() override;

  front::ScheduleEditor& Editor() { return editor_; }

  // Reads the schedule and the history afresh and shows them.
  void LoadSchedule();
  void RegisterBtnClick();
  void CloseBtnClick();

  QGroupBox* DaysGroup = nullptr;
  std::array<QCheckBox*, 7> DayBoxes{};
  QLabel* TimeLabel = nullptr;
  QLineEdit* TimeEdit = nullptr;
  QCheckBox* DriveBox = nullptr;
  QLabel* NextLabel = nullptr;
  QLabel* LastLabel = nullptr;
  QLabel* StateLabel = nullptr;
  QPushButton* RegisterBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowState();

  front::ScheduleEditor editor_;
};

}  // namespace pikorem
