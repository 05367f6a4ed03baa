// A run that does not start: the destination is missing or held by another
// run, the settings ask for nothing to copy, or the user declined a run that
// would not fit. Thrown by the engine before it writes anything; its message
// is the reason the user sees. Told apart from an Error that ends a run which
// has begun, so that the caller can say "not started" rather than "failed".
#pragma once

#include "support/error.h"

namespace pikorem {

class Refusal : public Error {
 public:
  using Error::Error;
};

}  // namespace pikorem
