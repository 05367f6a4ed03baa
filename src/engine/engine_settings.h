// The engine's key of the settings file, Engine/Jobs (kJobsSetting,
// params/settings_table.h): how many threads do a run's file work.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pikorem {

class FileServices;

// A number of jobs as written ('4'; blanks around it allowed); none unless it
// is a whole number from 1 to kMaxJobs.
std::optional<int> ParseJobs(std::string_view text);

// The Jobs key of settings file `settings_file`; kDefaultJobs when it is
// missing or does not hold a valid number.
int ReadJobs(FileServices& fs, const std::string& settings_file);

}  // namespace pikorem
