// Failures told by the POSIX system's error numbers.
#pragma once

#include "support/status.h"

namespace pikorem {

// A failure with an errno value and the system's message for it, in the
// program's language.
Status FromErrno(int code);

}  // namespace pikorem
