// The [History] settings: how many runs' logs are kept, after how many days
// without a successful run the window warns, and whether a run without a
// window tells of its success too (its failures it always tells).
#pragma once

#include <string>

namespace pikorem {

class FileServices;

struct HistorySettings {
  int keep = 30;                // Keep=: the newest runs whose logs are kept; 0 keeps none
  int warn_days = 7;            // WarnDays=: 0 never warns
  bool notify_success = false;  // NotifySuccess=: "1"/"On" (a scheduled run's default is on)
};

// The settings of file `settings_file`; a missing or malformed value keeps its
// default. `notify_success_default` is the default of NotifySuccess= for the
// caller (on for scheduled runs).
HistorySettings ReadHistorySettings(FileServices& fs, const std::string& settings_file,
                                    bool notify_success_default = false);

}  // namespace pikorem
