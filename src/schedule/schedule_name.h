// The name that the system's schedule of one settings file goes by (the task,
// the units): the same for the same file, different for two files, so that
// two portable copies, or two settings files of one user, never replace each
// other's schedule.
#pragma once

#include <string>

namespace pikorem {

// `prefix` and 16 hex digits of a hash of `settings_file`. `fold_case`: the
// file's path names the same file in any case of ASCII letters (Windows).
std::string ScheduleName(const std::string& prefix, const std::string& settings_file,
                         bool fold_case);

}  // namespace pikorem
