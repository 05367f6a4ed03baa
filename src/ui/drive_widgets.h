// The destination picker's two small widgets, over the file services: the
// drive selector and the directory list of the parameters dialog. They show
// folders only; what becomes current is decided by the dialog that links them.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>

namespace pikorem {

class FileServices;

namespace ui {

// The drives that exist, as "c: [where it leads]".
class DriveComboBox : public QComboBox {
 public:
  DriveComboBox(FileServices& fs, QWidget* parent);

  // Reads the drives anew.
  void Reload();
  // Selects drive 'X:' without reporting it; -1 selection when it is not listed.
  void SetDrive(const std::string& drive);
  std::string Drive() const;

  // Called with 'X:' when the user chooses a drive.
  std::function<void(const std::string& drive)> on_drive_chosen;

 private:
  FileServices& fs_;
};

// A folder, its parents up to the drive root, and its subfolders.
class DirectoryListBox : public QListWidget {
 public:
  DirectoryListBox(FileServices& fs, QWidget* parent);

  // Shows `directory` (a system path) as the current folder.
  void SetDirectory(const std::string& directory);
  const std::string& Directory() const { return directory_; }
  // The system path of a row.
  std::string PathAt(int row) const;
  // The row of the current folder (drawn open and in bold), -1 when none.
  int DirectoryRow() const;

  // Called with a folder's path when the user opens it (double click, Enter).
  std::function<void(const std::string& path)> on_open;

 private:
  FileServices& fs_;
  std::string directory_;
};

}  // namespace ui
}  // namespace pikorem
