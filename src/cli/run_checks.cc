/*
 * Checks the settings on both sides of loading. PrepareDestination comes first and makes the saved
 * folder current in the model; CheckSearch then reads the categories and source folders from the
 * loaded model. The first returns at its first failure, while the second gathers its messages, so
 * a missing category and missing folders are reported together.
 */
#include "cli/run_checks.h"

#include <algorithm>

#include "cli/escape.h"
#include "params/params.h"
#include "params/settings_table.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem::cli {

Status PrepareDestination(ParamModel& params, std::string& destination) {
  const std::string dir =
      params.fs().ReadProfileString(params.settings_file(), kDestDirSetting.section,
                                    kDestDirSetting.key, kDestDirSetting.fallback);
  if (dir.empty()) {
    return Status::Failure(
        0, Say("設定ファイルに保存先フォルダがありません: ",
               "no destination folder in the settings file, [Dest] Dir is empty: ") +
               Escaped(params.settings_file()));
  }
  if (!params.SetDestination(dir)) {
    return Status::Failure(
        0,
        Say("保存先フォルダを開けません: ", "cannot open the destination folder: ") + Escaped(dir));
  }
  // Taken back from the model instead of copying dir, since the model may hold the folder in
  // another form than the settings file does.
  destination = params.destination();
  return Status();
}

SearchCheck CheckSearch(const ParamModel& params) {
  SearchCheck check;
  if (std::none_of(params.enabled.begin(), params.enabled.end(), [](bool on) { return on; })) {
    check.errors.push_back(Say("バックアップするファイルの種類が選ばれていません: ",
                               "no file category is enabled in the settings file: ") +
                           Escaped(params.settings_file()));
  }
  // The source folders as the run takes them from the list.
  const std::vector<std::string> folders = params.SourceFolders();
  std::vector<std::string> missing;
  // Two flags keep two errors apart: no folder named at all, and folders named of which none
  // exists. With one folder missing and one present, any_exists is true and the missing list goes
  // unused.
  const bool any_named = !folders.empty();
  bool any_exists = false;
  for (const std::string& folder : folders) {
    if (params.fs().FolderExists(folder)) {
      any_exists = true;
    } else {
      missing.push_back(folder);
    }
  }
  if (!any_named) {
    check.errors.push_back(
        Say("設定ファイルに検索フォルダがありません: ", "no source folder in the settings file: ") +
        Escaped(params.settings_file()));
  } else if (!any_exists) {
    std::string list;
    for (const std::string& folder : missing) {
      if (!list.empty()) list += ", ";
      AppendEscaped(list, folder);
    }
    check.errors.push_back(
        Say("検索フォルダがどれもありません: ", "none of the source folders exists: ") + list);
  }
  // A missing folder beside one that exists is left to the run, which reports it as a failure.
  return check;
}

}  // namespace pikorem::cli
