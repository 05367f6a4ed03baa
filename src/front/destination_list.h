// What the parameters dialog's drive selector and directory list show, over
// the file services: the drives that exist, and a folder with its parents up
// to the drive root and its own subfolders. Both windows draw these rows; the
// folder the user opens goes to ParamEditor::OpenDestination.
#pragma once

#include <string>
#include <vector>

namespace pikorem {
class FileServices;
}  // namespace pikorem

namespace pikorem::front {

struct DriveItem {
  std::string drive;  // 'C:'
  std::string text;   // 'c:', with "[<host folder>]" where it leads elsewhere
};

// The drives that exist, in order.
std::vector<DriveItem> DriveItems(FileServices& fs);

struct FolderRow {
  std::string path;  // the system path
  std::string name;  // as shown: 'C:\' for a drive root, else the folder's name
  int depth = 0;     // indentation level
  bool current = false;
};

// The open folders from the drive root down to `directory` (the last is the
// current one), then its subfolders by name (hidden ones left out).
std::vector<FolderRow> DirectoryRows(FileServices& fs, const std::string& directory);

}  // namespace pikorem::front
