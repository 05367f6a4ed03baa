/*
 * Turns the three text values of a settings file's schedule into a Schedule and back. ReadSchedule
 * fetches the raw values and hands them to ParseSchedule, which checks the days, then the time,
 * then the drive switch, and stops at the first value it refuses. WriteSchedule stores what
 * FormatSchedule produces, in a form that the parser accepts again as long as the time is in
 * range. The parsing helpers give only a reason; Refusal puts the key and the refused value in
 * front of it.
 */
#include "schedule/schedule.h"

#include <cstdio>

#include "params/settings_table.h"
#include "support/file_services.h"
#include "support/system_text.h"

namespace pikorem {

namespace {

// Indexed by weekday slot, and shared by parsing and formatting, so the order must match
// Schedule::days. Names are compared exactly: "mon" is refused.
constexpr std::array<std::string_view, kWeekdays> kWeekdayKeys = {"Mon", "Tue", "Wed", "Thu",
                                                                  "Fri", "Sat", "Sun"};
constexpr std::string_view kDaily = "Daily";

// A value that the settings file cannot hold (a line break), read as "missing".
constexpr char kAbsent[] = "\n";

// The result is a view into the caller's text, so that string must outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Refusal(const char* key, std::string_view value, const std::string& why) {
  std::string text = SystemText("[Schedule] ") + key + "=" + std::string(value) + ": " + why;
  return text;
}

// The weekdays of `text`; a reason in `why` when it cannot be read.
bool ParseDays(std::string_view text, std::array<bool, kWeekdays>& days, std::string& why) {
  days = {};
  // Daily counts only as the whole value: in "Mon,Daily" it reaches the table lookup below and is
  // refused as unknown.
  if (text == kDaily) {
    days.fill(true);
    return true;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item =
        Trimmed(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    // Catches a leading, doubled or trailing comma. After "Mon," `start` equals the text's size,
    // which substr still accepts, so the item is empty and the whole value is refused.
    if (item.empty()) {
      why = Say("曜日が空です", "an empty weekday");
      return false;
    }
    int slot = -1;
    for (int i = 0; i < kWeekdays; ++i) {
      if (item == kWeekdayKeys[i]) slot = i;
    }
    if (slot < 0) {
      why = Say("不明な曜日です (Mon,Tue,Wed,Thu,Fri,Sat,Sun または Daily): ",
                "an unknown weekday (Mon,Tue,Wed,Thu,Fri,Sat,Sun or Daily): ") +
            std::string(item);
      return false;
    }
    if (days[slot]) {
      why = Say("曜日が2回あります: ", "a weekday given twice: ") + std::string(item);
      return false;
    }
    days[slot] = true;
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// One or two digits, as a number; -1 otherwise.
int SmallNumber(std::string_view digits) {
  // The limit of two digits keeps the value at 99 or below, which leaves the range checks to
  // ParseTime.
  if (digits.empty() || digits.size() > 2) return -1;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Writes `hour` and `minute` only after every check has passed, so a refusal leaves both as they
// were.
bool ParseTime(std::string_view text, int& hour, int& minute, std::string& why) {
  const std::size_t colon = text.find(':');
  const int h = colon == text.npos ? -1 : SmallNumber(text.substr(0, colon));
  // The difference counts the colon too, so 3 means exactly two minute digits: "7:05" has size 4
  // and its colon at 1 and passes, "7:5" gives 2 and is refused. The hour may have one digit.
  const int m =
      colon == text.npos || text.size() - colon != 3 ? -1 : SmallNumber(text.substr(colon + 1));
  if (h < 0 || m < 0) {
    why = Say("時刻は HH:MM の形で書いてください", "the time must be written HH:MM");
    return false;
  }
  if (h > 23) {
    why = Say("時は 0 から 23 です", "the hour must be 0 to 23");
    return false;
  }
  if (m > 59) {
    why = Say("分は 0 から 59 です", "the minute must be 0 to 59");
    return false;
  }
  hour = h;
  minute = m;
  return true;
}

}  // namespace

bool Schedule::daily() const {
  for (const bool day : days) {
    if (!day) return false;
  }
  return true;
}

bool Schedule::empty() const {
  for (const bool day : days) {
    if (day) return false;
  }
  return true;
}

ScheduleReading ParseSchedule(const std::optional<std::string>& days,
                              const std::optional<std::string>& time,
                              const std::optional<std::string>& on_drive) {
  ScheduleReading reading;
  Schedule schedule;
  const std::string_view days_text = days ? Trimmed(*days) : std::string_view();
  // Returns before Time and OnDrive are looked at, so a malformed time beside a blank Days is not
  // refused.
  if (days_text.empty()) {
    reading.schedule = schedule;
    return reading;
  }
  std::string why;
  // A refusal can leave some days already set, but only in the local `schedule`, which reaches the
  // reading only at an accepting return.
  if (!ParseDays(days_text, schedule.days, why)) {
    reading.refused = Refusal("Days", days_text, why);
    return reading;
  }
  if (!time) {
    reading.refused = Refusal("Time", "", Say("時刻がありません", "the time is missing"));
    return reading;
  }
  if (!ParseTime(Trimmed(*time), schedule.hour, schedule.minute, why)) {
    reading.refused = Refusal("Time", Trimmed(*time), why);
    return reading;
  }
  const std::string_view drive = on_drive ? Trimmed(*on_drive) : std::string_view(kEnabledOff);
  // Compared exactly: a value that is present but empty, or in another case, is refused and not
  // taken as Off.
  if (drive == kEnabledOn) {
    schedule.on_drive = true;
  } else if (drive != kEnabledOff) {
    reading.refused =
        Refusal("OnDrive", drive, Say("On か Off を指定してください", "must be On or Off"));
    return reading;
  }
  reading.schedule = schedule;
  return reading;
}

ScheduleReading ReadSchedule(FileServices& fs, const std::string& settings_file) {
  auto read = [&](const Setting& setting) -> std::optional<std::string> {
    // kAbsent goes in as the fallback, so getting it back means the key has no value; an empty
    // string is passed on as a value.
    std::string value = fs.ReadProfileString(settings_file, setting.section, setting.key, kAbsent);
    if (value == kAbsent) return std::nullopt;
    return value;
  };
  return ParseSchedule(read(kScheduleDaysSetting), read(kScheduleTimeSetting),
                       read(kScheduleOnDriveSetting));
}

// Monday and Wednesday at 7:05 become "Mon,Wed" and "07:05". An empty schedule gives an empty
// Days, which ParseSchedule reads as no timed runs.
ScheduleText FormatSchedule(const Schedule& schedule) {
  ScheduleText text;
  if (schedule.daily()) {
    text.days = kDaily;
  } else {
    for (int i = 0; i < kWeekdays; ++i) {
      if (!schedule.days[i]) continue;
      if (!text.days.empty()) text.days += ',';
      text.days += kWeekdayKeys[i];
    }
  }
  char time[8];
  // The remainders bound each number to two digits and a possible sign, so even "-99:-99" with its
  // terminator fits the 8 bytes. Hours and minutes in range pass unchanged.
  std::snprintf(time, sizeof time, "%02d:%02d", schedule.hour % 100, schedule.minute % 100);
  text.time = time;
  text.on_drive = schedule.on_drive ? kEnabledOn : kEnabledOff;
  return text;
}

Status WriteSchedule(FileServices& fs, const std::string& settings_file, const Schedule& schedule) {
  const ScheduleText text = FormatSchedule(schedule);
  // The pairs point into `text`, which therefore has to live until the loop is done.
  const std::pair<const Setting*, const std::string*> values[] = {
      {&kScheduleDaysSetting, &text.days},
      {&kScheduleTimeSetting, &text.time},
      {&kScheduleOnDriveSetting, &text.on_drive}};
  for (const auto& [setting, value] : values) {
    const Status status =
        fs.WriteProfileString(settings_file, setting->section, setting->key, *value);
    if (!status.ok()) {
      return Status::Failure(
          status.code(), settings_file + SystemText(" に書き込めません") + ": " + status.message());
    }
  }
  return Status();
}

}  // namespace pikorem
