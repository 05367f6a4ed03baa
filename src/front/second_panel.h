// The status bar's second panel: hidden while there is nothing to say; during
// and after a run with failures "失敗 N 件" (a click goes to the next failed
// line), its tooltip listing the failures without a line; after a close asked
// for during a run, "終了待ち…" (not clickable).
#pragma once

#include <string>

namespace pikorem::front {

class ResultLog;

struct SecondPanel {
  enum class Kind { kHidden, kFailures, kClosing };
  Kind kind = Kind::kHidden;
  std::string text;     // system code page
  std::string tooltip;  // lines separated by "\n"
  bool enabled = false;

  bool visible() const { return kind != Kind::kHidden; }
  bool operator==(const SecondPanel&) const = default;
};

// What the panel shows for `log`, or for a program that ends when the run is over.
SecondPanel SecondPanelFor(const ResultLog& log, bool closing);

}  // namespace pikorem::front
