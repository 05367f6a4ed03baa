// The console runner's part in the system's schedule: --scheduled asks
// whether a run is due before the run, and --schedule-show, -install and
// -remove show and change what the system holds for the settings file.
#pragma once

#include <optional>
#include <string>

namespace pikorem {
class FileServices;
}

namespace pikorem::cli {

struct Options;

// For the settings file `settings` (a system path, applied to `fs`): the exit
// status when the command has done all there is to do (a schedule command, or
// a scheduled run that is not due, whose destination is missing or that
// another run has in hand: exit 0, nothing written); nothing when the run is
// due and goes on as any other run.
std::optional<int> RunScheduleCommand(const Options& options, FileServices& fs,
                                      const std::string& settings);

}  // namespace pikorem::cli
