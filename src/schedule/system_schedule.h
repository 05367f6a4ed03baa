// What the system holds of a settings file's schedule, and the one place that
// changes it: on Linux the user's systemd timer and service (systemctl
// --user), on Windows a task of the Task Scheduler (its COM interface). One
// implementation per platform, chosen by the build, as the file services are.
// Nothing is left half made: an install that fails removes what it wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "support/status.h"

namespace pikorem {

class FileServices;

class SystemSchedule {
 public:
  virtual ~SystemSchedule() = default;

  // Makes the system start runs of `settings_file` (a system path) at
  // `schedule`'s times (Windows: Pikorem.exe /auto beside the running program,
  // which reads the settings file beside it: the caller names that one),
  // replacing what it held for that file; an empty
  // schedule removes it. `done` says in a line what was done (the program's
  // language). Fails with the reason; then the system holds what it held before,
  // or nothing.
  virtual Status Install(const Schedule& schedule, const std::string& settings_file,
                         std::string& done) = 0;

  // Removes what the system holds for `settings_file`; holding nothing is no
  // failure. `done` as for Install.
  virtual Status Remove(const std::string& settings_file, std::string& done) = 0;

  // What the system holds for `settings_file`, a line per item (a unit file
  // and its state; the task); none when it holds nothing.
  virtual std::vector<std::string> Holds(const std::string& settings_file) = 0;
};

// This platform's. `fs` gives the program's own path (the programs that the
// schedule starts lie beside it) and the host paths.
std::unique_ptr<SystemSchedule> NewSystemSchedule(FileServices& fs);

}  // namespace pikorem
