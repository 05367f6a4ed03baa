/*
 * Turns the result log into the panel's content, keeping no state of its own. Closing goes before
 * the summary, and the summary before the count of failures; with none of these the panel stays
 * hidden. The window then passes the panel on with its own measure of whether the text fits.
 */
#include "front/second_panel.h"

#include <cstddef>

#include "front/front_texts.h"
#include "front/log_text.h"
#include "front/result_log.h"
#include "support/system_text.h"

namespace pikorem::front {

namespace {

// A tooltip shows this many failures without a line, then how many more.
constexpr std::size_t kMostListed = 20;

}  // namespace

SecondPanel SecondPanelFor(const ResultLog& log, bool closing) {
  SecondPanel panel;
  if (closing) {
    panel.kind = SecondPanel::Kind::kClosing;
    panel.text = SystemText(front_texts::kClosing);
    panel.tooltip = SystemText(front_texts::kClosingHint);
    return panel;
  }
  const std::size_t count = log.FailureCount();
  if (!log.summary().empty()) {
    panel.kind = SecondPanel::Kind::kSummary;
    panel.text = log.summary();
    panel.short_text = log.short_summary();
  } else if (count > 0) {
    panel.kind = SecondPanel::Kind::kFailures;
    panel.text = SystemText(front_texts::kFailuresBefore) + std::to_string(count) +
                 SystemText(front_texts::kFailuresAfter);
  } else {
    return panel;
  }
  // Reached with a summary or with failures, so a summary without failures neither warns nor takes
  // clicks.
  panel.warns = count > 0;
  panel.enabled = count > 0;
  std::string& tip = panel.tooltip;
  // The break goes before a line and only after an earlier one, so the tooltip has no blank line
  // at either end.
  auto add_line = [&tip](const std::string& line) {
    if (!tip.empty()) tip += '\n';
    tip += line;
  };
  if (!log.failed_rows().empty()) add_line(SystemText(front_texts::kNextFailureHint));
  // The reasons of failures without a line are reached here.
  const std::size_t unlisted = log.unlisted().size();
  for (std::size_t i = 0; i < unlisted && i < kMostListed; ++i) {
    const std::string& reason = log.unlisted()[i].reason;
    add_line(reason.empty() ? UnlistedLine(log, i) : UnlistedLine(log, i) + ": " + reason);
  }
  // With 23 such failures, 20 are listed and this line counts the other 3.
  if (unlisted > kMostListed) {
    add_line(SystemText(front_texts::kMoreBefore) + std::to_string(unlisted - kMostListed) +
             SystemText(front_texts::kMoreAfter));
  }
  return panel;
}

SecondPanelShown SecondPanelShownFor(const SecondPanel& panel, bool text_fits) {
  if (text_fits) return {panel.text, panel.tooltip};
  // The whole text heads the tooltip, so that nothing of it is lost.
  const std::string tip = panel.tooltip.empty() ? panel.text : panel.text + '\n' + panel.tooltip;
  // Without a short form, as for the count of failures, the whole text is returned and the window
  // cuts it.
  return {panel.short_text.empty() ? panel.text : panel.short_text, tip};
}

}  // namespace pikorem::front
