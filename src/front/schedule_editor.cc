/*
 * Keeps what the dialog's controls show apart from what the settings file and the system hold.
 * Load fills both sides; Refresh reads again only the due state and the system's entry, so edits
 * in the controls survive it. Register checks the edits, saves them and then installs them, and a
 * step that fails ends it there.
 */
#include "front/schedule_editor.h"

#include "schedule/scheduled_run.h"
#include "schedule/system_schedule.h"
#include "support/file_services.h"
#include "support/system_text.h"

namespace pikorem::front {

namespace {

const char* OutcomeName(RunEnd end) {
  switch (end) {
    case RunEnd::kDone:
      return "完了";
    case RunEnd::kStopped:
      return "中止";
    case RunEnd::kRefused:
      return "実行せず";
    case RunEnd::kFailed:
      return "失敗あり";
  }
  return "";
}

}  // namespace

ScheduleEditor::ScheduleEditor(FileServices& fs, std::string settings_file, SystemSchedule& system)
    : fs_(fs), settings_file_(std::move(settings_file)), system_(system) {}

void ScheduleEditor::Load(std::int64_t now) {
  ScheduleReading reading;
  due_ = ScheduleStateOf(fs_, settings_file_, now, reading);
  days_ = {};
  time_.clear();
  on_drive_ = false;
  if (reading.schedule) {
    days_ = reading.schedule->days;
    // An empty schedule leaves the time blank rather than showing a formatted one.
    if (!reading.schedule->empty()) time_ = FormatSchedule(*reading.schedule).time;
    on_drive_ = reading.schedule->on_drive;
  }
  Refresh(now);
  // After Refresh, which writes state_ too and would replace the refusal.
  if (!reading.schedule) state_ = SystemText("設定ファイルの値を読めません: ") + reading.refused;
}

void ScheduleEditor::Refresh(std::int64_t now) {
  ScheduleReading reading;
  due_ = ScheduleStateOf(fs_, settings_file_, now, reading);
  const std::vector<std::string> held = system_.Holds(settings_file_);
  // Only the first entry held is shown.
  state_ = held.empty() ? SystemText("システムには登録されていません")
                        : SystemText("登録: ") + held.front();
}

std::string ScheduleEditor::NextText() const {
  return SystemText("次回の予定: ") +
         (due_.next_time ? LocalTimeText(*due_.next_time) : SystemText("なし"));
}

std::string ScheduleEditor::LastText() const {
  if (!due_.last_run) return SystemText("前回の実行: なし");
  return SystemText("前回の実行: ") + LocalTimeText(due_.last_run->started) + " " +
         SystemText(OutcomeName(due_.last_run->end));
}

ScheduleEditor::Outcome ScheduleEditor::Register(std::int64_t now) {
  Outcome outcome;
  Schedule schedule;
  schedule.days = days_;
  schedule.on_drive = on_drive_;
  // Gives the texts of the days and the box only; the time goes to ParseSchedule as typed, so a
  // bad one is refused there.
  const ScheduleText days = FormatSchedule(schedule);
  // Read as the settings file's values are: what is saved reads back the same.
  const ScheduleReading reading = ParseSchedule(days.days, time_, days.on_drive);
  if (!reading.schedule) {
    outcome.message = SystemText("登録しませんでした: ") + reading.refused;
    return outcome;
  }
  schedule = *reading.schedule;
  // The file comes first: when it cannot be written, the system keeps the schedule it had.
  if (const Status status = WriteSchedule(fs_, settings_file_, schedule); !status.ok()) {
    outcome.message = status.message();
    return outcome;
  }
  std::string done;
  const Status status = system_.Install(schedule, settings_file_, done);
  // Before the status is tested, since the file has changed even when the install failed.
  Refresh(now);
  if (!status.ok()) {
    outcome.message =
        SystemText("設定ファイルには保存しましたが、システムに登録できませんでした: ") +
        status.message();
    return outcome;
  }
  outcome.ok = true;
  outcome.message = done;
  return outcome;
}

}  // namespace pikorem::front
