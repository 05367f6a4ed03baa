// Systems whose console runner has no desktop notifications: a notice is not
// shown (the window program shows its own on Windows).
#include "cli/desktop_notifier.h"

namespace pikorem::cli {

namespace {

class NoNotifier final : public Notifier {
 public:
  bool Notify(const Notice&) override { return false; }
};

}  // namespace

std::unique_ptr<Notifier> NewDesktopNotifier() { return std::make_unique<NoNotifier>(); }

}  // namespace pikorem::cli
