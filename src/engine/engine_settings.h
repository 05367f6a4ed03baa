// The engine's own section of the settings file, beside the documented ones
// (the profile rules keep sections a program does not know, so an older program
// leaves it alone):
//
//   [Engine]
//   Jobs=8     threads for a run's file work, 1 to kMaxJobs; 1 runs everything
//              on the caller's thread (the sequential engine)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pikorem {

class FileServices;

inline constexpr char kEngineSection[] = "Engine";
inline constexpr char kJobsKey[] = "Jobs";

// A number of jobs as written ('4'; blanks around it allowed); none unless it
// is a whole number from 1 to kMaxJobs.
std::optional<int> ParseJobs(std::string_view text);

// The Jobs key of settings file `settings_file`; kDefaultJobs when it is
// missing or does not hold a valid number.
int ReadJobs(FileServices& fs, const std::string& settings_file);

}  // namespace pikorem
