// The destination picker's two controls of the parameters dialog: the drive
// selector (a drop-down list of the drives that exist) and the directory list
// (the current folder, its parents up to the drive root and its subfolders),
// drawing the rows the front-end layer lists. They show folders only; what
// becomes current is decided by the dialog that links them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "front/destination_list.h"
#include "win32/controls.h"

namespace pikorem {

class FileServices;

namespace win32 {

class DriveComboBox : public ComboBox {
 public:
  explicit DriveComboBox(FileServices& fs) : fs_(fs) {}
  struct Args {
    At at{};  // the place's height is the closed box's
  };
  void Create(const Args& args);

  // Reads the drives anew, keeping the selected one.
  void Reload();
  // Selects drive 'X:' without reporting it; no selection when it is not listed.
  void SetDrive(const std::string& drive);
  // The selected drive ('E:'), empty when none.
  std::string Drive() const;
  // The drives listed, in their order.
  const std::vector<front::DriveItem>& Drives() const { return drives_; }

  // Called with 'X:' when the user chooses a drive: when the open list closes
  // on it, or at once when it is picked in the closed box (arrows, a letter).
  std::function<void(const std::string& drive)> on_drive_chosen;
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  FileServices& fs_;
  std::vector<front::DriveItem> drives_;
};

class DirectoryListBox : public Control {
 public:
  explicit DirectoryListBox(FileServices& fs) : fs_(fs) {}
  struct Args {
    At at{};
    int item_height = 0;
  };
  void Create(const Args& args);

  // Shows `directory` (a system path) as the current folder.
  void SetDirectory(const std::string& directory);
  const std::string& Directory() const { return directory_; }
  int Count() const { return static_cast<int>(rows_.size()); }
  // The system path of a row; empty outside the list.
  std::string PathAt(int row) const;
  // The selected row, -1 when none.
  int Selected() const;
  // The row of the current folder (drawn open and in bold), -1 when none.
  int DirectoryRow() const { return directory_row_; }

  // Called with a folder's path when the user opens it (double click; Enter
  // through the dialog).
  std::function<void(const std::string& path)> on_open;
  // Opens the selected folder.
  void OpenSelected();
  bool Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void Draw(const DRAWITEMSTRUCT& item) const;

  FileServices& fs_;
  std::string directory_;
  std::vector<front::FolderRow> rows_;
  int directory_row_ = -1;
};

}  // namespace win32
}  // namespace pikorem
