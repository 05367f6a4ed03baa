/*
 * Reads the history's settings one by one, each falling back on its own, so one unusable value
 * does not disturb the others.
 */
#include "history/history_settings.h"

#include <charconv>

#include "params/settings_table.h"
#include "support/file_services.h"
#include "support/text.h"

namespace pikorem {

namespace {

int ReadCount(FileServices& fs, const std::string& file, const Setting& setting, int fallback) {
  const std::string text =
      TrimBlanks(fs.ReadProfileString(file, setting.section, setting.key, setting.fallback));
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: "12x" stops at the "x", "-1" is negative, and a number too
  // large for int sets the error; all give the fallback. 0 is accepted, which WarningFor relies on
  // to stay silent.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
    return fallback;
  }
  return value;
}

}  // namespace

HistorySettings ReadHistorySettings(FileServices& fs, const std::string& settings_file,
                                    bool notify_success_default) {
  HistorySettings settings;
  settings.keep = ReadCount(fs, settings_file, kHistoryKeepSetting, settings.keep);
  settings.warn_days = ReadCount(fs, settings_file, kHistoryWarnDaysSetting, settings.warn_days);
  // Read with an empty default, so that a missing key matches neither list below and takes the
  // caller's default, as an unknown word does.
  const std::string notify = AsciiUpper(TrimBlanks(fs.ReadProfileString(
      settings_file, kHistoryNotifySuccessSetting.section, kHistoryNotifySuccessSetting.key, "")));
  if (notify == "1" || notify == "ON" || notify == "TRUE" || notify == "YES") {
    settings.notify_success = true;
  } else if (notify == "0" || notify == "OFF" || notify == "FALSE" || notify == "NO") {
    settings.notify_success = false;
  } else {
    settings.notify_success = notify_success_default;
  }
  return settings;
}

}  // namespace pikorem
