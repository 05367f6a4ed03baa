/*
 * Builds the log's text in memory and hands it to the file services in one call. AppendRow makes
 * the line of a row for both RowsText and LogFileText, so copied rows and the saved log look
 * alike. SaveLog puts either failure into a Status first, so that one place throws.
 */
#include "front/log_text.h"

#include "engine/engine_texts.h"
#include "front/front_texts.h"
#include "front/result_log.h"
#include "support/error.h"
#include "support/file_services.h"
#include "support/status.h"
#include "support/system_text.h"

namespace pikorem::front {

namespace {

void AppendRow(const ListRows& list, std::size_t row, std::string_view line_end,
               std::string& text) {
  text += list.Row(row);
  // A failed row gets its tab even when the reason is empty, whereas LogFileText leaves the tab
  // out for an unlisted failure without a reason.
  if (list.Failed(row)) {
    text += '\t';
    text += list.Reason(row);
  }
  text += line_end;
}

}  // namespace

std::string RowsText(const ListRows& list, const std::vector<std::size_t>& rows,
                     std::string_view line_end) {
  std::string text;
  for (const std::size_t row : rows) AppendRow(list, row, line_end, text);
  return text;
}

std::string UnlistedLine(const ResultLog& log, std::size_t index) {
  const ResultLog::Unlisted& failure = log.unlisted()[index];
  return engine_texts::FailureLead(failure.kind) + failure.path;
}

std::string LogFileText(const ResultLog& log, std::string_view line_end) {
  std::string text;
  for (std::size_t row = 0; row < log.size(); ++row) AppendRow(log, row, line_end, text);
  for (std::size_t i = 0; i < log.unlisted().size(); ++i) {
    text += UnlistedLine(log, i);
    if (!log.unlisted()[i].reason.empty()) {
      text += '\t';
      text += log.unlisted()[i].reason;
    }
    text += line_end;
  }
  if (!log.summary().empty()) {
    text += log.summary();
    text += line_end;
  }
  return text;
}

void SaveLog(const ResultLog& log, const std::string& native_path, FileServices& fs) {
  const std::string path = fs.FromNativePath(native_path);
  // An empty path means that the host path has no drive form; the log text is then not built and
  // no write is tried.
  const Status written = path.empty()
                             ? Status::Failure(0, SystemText(front_texts::kNoDrivePathReason))
                             : fs.WriteTextFile(path, LogFileText(log));
  if (!written.ok()) {
    throw Error(native_path + SystemText(front_texts::kCannotWrite) + ": " + written.message());
  }
}

}  // namespace pikorem::front
