/*
 * Joins all rows into one text in memory, translates the chosen host path for the file services
 * and writes the text in a single call, turning a failure into an Error.
 */
#include "ui/log_file.h"

#include <string>

#include "support/error.h"
#include "support/file_services.h"
#include "support/status.h"
#include "support/system_text.h"
#include "ui/string_list.h"
#include "ui/window_support.h"

namespace pikorem::ui {

namespace {

#ifdef _WIN32
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\n";
#endif

}  // namespace

void SaveRows(const StringListModel& rows, const QString& host_path, FileServices& fs) {
  std::string text;
  // Every row gets a line end, the last one too; an empty list gives an empty text, which is still
  // written.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += rows.at(i);
    text += kLineEnd;
  }
  const std::string chosen = ToSystem(host_path);
  const std::string path = fs.FromNativePath(chosen);
  // An empty result means the path has no drive form; nothing is written then, and the failure
  // takes the same way out as a write error.
  const Status written = path.empty() ? Status::Failure(0, SystemText("ドライブのパスで表せません"))
                                      : fs.WriteTextFile(path, text);
  if (!written.ok()) {
    throw Error(chosen + SystemText(" に書き込めません: ") + written.message());
  }
}

}  // namespace pikorem::ui
