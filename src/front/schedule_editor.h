// The スケジュール dialog's editing, behind both windows' dialogs: the
// weekdays, the time and the drive's box as the controls show them, what the
// dialog says about the schedule (its next time, the last run and its outcome,
// a value of the settings file that was refused), and 登録: the schedule
// saved into the settings file and installed, changed or removed in the
// system, with a plain line on what was done or why not.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "schedule/due.h"
#include "schedule/schedule.h"

namespace pikorem {
class FileServices;
class SystemSchedule;
}  // namespace pikorem

namespace pikorem::front {

class ScheduleEditor {
 public:
  // `system`: where 登録 installs the schedule (NewSystemSchedule, or a test's).
  ScheduleEditor(FileServices& fs, std::string settings_file, SystemSchedule& system);

  // Reads the settings file's schedule and its history at `now` (seconds
  // since 1970). A refused value leaves no day checked and the time empty,
  // and StateText() names it.
  void Load(std::int64_t now);

  // The controls' values.
  const std::array<bool, kWeekdays>& days() const { return days_; }
  const std::string& time() const { return time_; }
  bool on_drive() const { return on_drive_; }
  void SetDay(int slot, bool on) { days_.at(slot) = on; }
  void SetTime(std::string text) { time_ = std::move(text); }
  void SetOnDrive(bool on) { on_drive_ = on; }

  // "次回の予定: 2027-01-08 09:05", or "次回の予定: なし".
  std::string NextText() const;
  // "前回の実行: 2027-01-04 09:05 完了" (完了, 中止, 実行せず, 失敗あり), or
  // "前回の実行: なし".
  std::string LastText() const;
  // What the system holds, or the value of the settings file that was refused.
  const std::string& StateText() const { return state_; }

  struct Outcome {
    bool ok = false;
    std::string message;  // what was done, or why not (the system's code page)
  };
  // 登録: the controls' schedule, checked as the settings file's would be,
  // saved, and made the system's (none when no day is checked). Afterwards
  // the texts show the new state.
  Outcome Register(std::int64_t now);

 private:
  void Refresh(std::int64_t now);

  FileServices& fs_;
  std::string settings_file_;
  SystemSchedule& system_;
  std::array<bool, kWeekdays> days_{};
  std::string time_;
  bool on_drive_ = false;
  DueState due_;
  std::string state_;
};

}  // namespace pikorem::front
