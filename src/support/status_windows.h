// Failures told by the Win32 error codes.
#pragma once

#include "support/status.h"

namespace pikorem {

// A failure with a Win32 error code and the system's message for it, in the
// program's language.
Status FromWin32Error(unsigned long code);

}  // namespace pikorem
