#include "cli/console_monitor.h"

#include "cli/escape.h"
#include "cli/progress_line.h"
#include "cli/stop_signal.h"
#include "cli/terminal.h"
#include "engine/engine_texts.h"
#include "engine/run_summary.h"
#include "support/codepage.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem::cli {

namespace {

// The terminal is redrawn at most this often.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// Message pumps between two looks at the clock while the engine compares
// extensions (millions of calls, no status changes).
constexpr std::uint32_t kPumpsPerClockCheck = 4096;
// Result lines reach standard output at most this late.
constexpr auto kFlushInterval = std::chrono::milliseconds(100);

void WriteLine(std::FILE* stream, const std::string& text, std::string& scratch) {
  if (NeedsEscape(text)) {
    scratch.clear();
    AppendEscaped(scratch, text);
    scratch += '\n';
    WriteText(stream, scratch);
  } else {
    WriteText(stream, text);
    WriteText(stream, "\n");
  }
}

}  // namespace

ConsoleMonitor::ConsoleMonitor(FoundList& found, std::FILE* out, std::FILE* err, bool show_progress)
    : found_(found),
      out_(out),
      err_(err),
      show_progress_(show_progress),
      out_is_terminal_(show_progress && IsTerminal(out)) {
  if (!IsTerminal(out)) flusher_ = std::make_unique<OutputFlusher>(out, kFlushInterval);
}

void ConsoleMonitor::ShowStatus(const std::string& text) {
  status_ = text;
  stopped_at_status_ = StopFlag();
  if (show_progress_) RedrawWhenDue();
}

void ConsoleMonitor::PumpMessages() {
  if (StopRequested()) stop_ = true;
  if (show_progress_ && ++pumps_ % kPumpsPerClockCheck == 0) RedrawWhenDue();
}

bool ConsoleMonitor::StopFlag() const {
  // A request that came before the run cleared the flag still counts.
  return stop_ || StopRequested();
}

void ConsoleMonitor::AddLog(const std::string& line) {
  BeforeOutput();
  WriteLine(out_, line, line_);
  AfterOutput();
}

void ConsoleMonitor::ReportFailure(Failure kind, const std::string& path,
                                   const std::string& reason) {
  // The failed copy's result line, which the engine added just before, and
  // every line before it are out at once, ahead of the reason.
  FlushOutput();
  ClearProgressLine();
  line_.assign(engine_texts::FailureLead(kind));
  AppendEscaped(line_, path);
  // The system's message as it comes, less the line end some systems add.
  const std::string why = TrimBlanks(reason);
  if (!why.empty()) {
    line_ += ": ";
    AppendEscaped(line_, why);
  }
  line_ += '\n';
  WriteText(err_, line_);
  std::fflush(err_);
}

void ConsoleMonitor::ShowSummary(const RunSummary& summary) { summary_ = SummaryText(summary); }

void ConsoleMonitor::AfterOutput() {
  if (flusher_) {
    flusher_->Written();
  } else {
    FlushOutput();
  }
}

void ConsoleMonitor::FlushOutput() {
  if (flusher_) {
    flusher_->FlushNow();
  } else {
    std::fflush(out_);
  }
}

void ConsoleMonitor::SetProgressMax(int value) {
  copying_ = true;
  maximum_ = value;
  copy_start_ = Clock::now();
}

void ConsoleMonitor::SetProgressPosition(int value) {
  position_ = value;
  if (value == 0) copy_start_ = Clock::now();
}

void ConsoleMonitor::RedrawWhenDue() {
  const Clock::time_point now = Clock::now();
  if (now - last_draw_ >= kRedrawInterval) Redraw(now);
}

void ConsoleMonitor::Redraw(Clock::time_point now) {
  last_draw_ = now;
  ProgressState state;
  // A name with a line break must not break the one line either.
  if (NeedsEscape(status_)) {
    shown_status_.clear();
    AppendEscaped(shown_status_, status_);
    state.status = shown_status_;
  } else {
    state.status = status_;
  }
  state.copying = copying_;
  state.position = position_;
  state.maximum = maximum_;
  state.elapsed_seconds = std::chrono::duration<double>(now - copy_start_).count();
  state.found = found_.Count();
  const std::string text = FormatProgress(state);
  const std::size_t head = text.size() - state.status.size() + CountPrefixLength(state.status);
  const std::size_t columns = TerminalColumns(err_);
  const CodePage code_page = ActiveCodePage();
  const std::string fitted = FitToColumns(text, head, columns > 1 ? columns - 1 : 1, code_page);
  const std::size_t width = DisplayWidth(fitted, code_page);
  line_.assign("\r");
  line_ += fitted;
  if (width < drawn_columns_) line_.append(drawn_columns_ - width, ' ');
  WriteText(err_, line_);
  std::fflush(err_);
  drawn_columns_ = std::max(width, std::size_t{1});
}

void ConsoleMonitor::ClearProgressLine() {
  if (drawn_columns_ == 0) return;
  line_.assign("\r");
  line_.append(drawn_columns_, ' ');
  line_ += '\r';
  WriteText(err_, line_);
  std::fflush(err_);
  drawn_columns_ = 0;
}

void ConsoleMonitor::ShowFinalStatus() {
  ClearProgressLine();
  FlushOutput();
  if (!summary_.empty()) WriteLine(err_, summary_, line_);
  WriteLine(err_, status_, line_);
  std::fflush(err_);
}

}  // namespace pikorem::cli
