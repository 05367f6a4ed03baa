// What a run without a window checks before it copies anything. The window
// shows where it copies and what it finds; a scheduled run has no one watching,
// so it must not end as a success when it could not do what the settings ask:
// a destination that is missing, or empty in the settings, no source folder
// that exists, or no category enabled stop it before the search (exit 2) where
// the window would fall back to "C:\" or copy nothing without a word.
#pragma once

#include <string>
#include <vector>

#include "support/status.h"

namespace pikorem {
class ParamModel;
}

namespace pikorem::cli {

// Before loading: makes the destination that the settings name (Dest/Dir)
// current, as loading will. Fails with the message when it is empty or cannot
// be made current; on success `destination` is the folder in the system's form.
Status PrepareDestination(ParamModel& params, std::string& destination);

struct SearchCheck {
  std::vector<std::string> errors;  // each ends the run
};

// After loading: the source folders and categories. None at all, or no
// category enabled, is an error. A source folder that is missing while another
// exists is left to the run, which skips it and reports it as a failure (the
// run then ends with exit status 1).
SearchCheck CheckSearch(const ParamModel& params);

}  // namespace pikorem::cli
