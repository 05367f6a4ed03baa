// The status bar's second panel: hidden while there is nothing to say; during
// a run with failures "失敗 N 件"; after a run its summary (the figures of the
// run, RunSummary). While there are failed lines a click goes to the next one;
// the tooltip lists the failures without a line. After a close asked for
// during a run, that the program ends when the run is over (not clickable).
#pragma once

#include <string>

namespace pikorem::front {

class ResultLog;

struct SecondPanel {
  enum class Kind { kHidden, kFailures, kSummary, kClosing };
  Kind kind = Kind::kHidden;
  std::string text;  // system code page
  // What to show where `text` has no room (the summary's short form), with
  // `text` put first in the tooltip; empty: `text` cut.
  std::string short_text;
  std::string tooltip;  // lines separated by "\n"
  bool enabled = false;
  bool warns = false;  // the run has failures

  bool visible() const { return kind != Kind::kHidden; }
  bool operator==(const SecondPanel&) const = default;
};

// What the panel shows for `log`, or for a program that ends when the run is over.
SecondPanel SecondPanelFor(const ResultLog& log, bool closing);

// What a window shows in the panel, given whether `panel.text` fits its room:
// the text (which the window may still have to cut) and the tooltip, which
// begins with the whole text when that does not fit.
struct SecondPanelShown {
  std::string text;
  std::string tooltip;  // lines separated by "\n"
};
SecondPanelShown SecondPanelShownFor(const SecondPanel& panel, bool text_fits);

}  // namespace pikorem::front
