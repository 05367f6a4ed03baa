// Saving a list to a text file: the result log's "ログを保存…".
#pragma once

#include <QString>

namespace pikorem {
class FileServices;
}  // namespace pikorem

namespace pikorem::ui {

class StringListModel;

// Writes every row of `rows` (shown or not yet shown) to the file `host_path`,
// one per line, in the system's code page, through the file services: the
// file is replaced in one step once everything is written. Throws Error naming
// the file and the reason when it cannot.
void SaveRows(const StringListModel& rows, const QString& host_path, FileServices& fs);

}  // namespace pikorem::ui
