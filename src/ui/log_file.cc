#include "ui/log_file.h"

#include <QSaveFile>
#include <string>

#include "support/error.h"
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

// The file services have no call that writes a file of the user's choosing, so
// this one file is written with the toolkit's atomic save.
void SaveRows(const StringListModel& rows, const QString& host_path) {
  QSaveFile file(host_path);
  bool ok = file.open(QIODevice::WriteOnly);
  std::string chunk;
  for (std::size_t i = 0; ok && i < rows.size(); ++i) {
    chunk += rows.at(i);
    chunk += kLineEnd;
    if (chunk.size() >= (1u << 16) || i + 1 == rows.size()) {
      ok = file.write(chunk.data(), static_cast<qint64>(chunk.size())) ==
           static_cast<qint64>(chunk.size());
      chunk.clear();
    }
  }
  if (!ok || !file.commit()) throw Error(ToSystem(host_path) + SystemText(" に書き込めません"));
}

}  // namespace pikorem::ui
