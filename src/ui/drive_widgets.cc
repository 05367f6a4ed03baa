/*
 * Fills the drive selector and the directory list from front's row builders and reports the user's
 * choices through callbacks. Each entry carries its drive or path as item data, so the displayed
 * text is never parsed back. Neither widget changes its own folder on a choice: the owner answers
 * the callback by calling SetDrive or SetDirectory.
 */
#include "ui/drive_widgets.h"

#include "front/destination_list.h"
#include "support/text.h"
#include "ui/icons.h"
#include "ui/window_support.h"

namespace pikorem::ui {

namespace {

constexpr int kPathRole = Qt::UserRole;

// Copies the bytes unconverted, so a path comes back from PathAt exactly as it was stored, without
// a round trip through QString.
QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

DriveComboBox::DriveComboBox(FileServices& fs, QWidget* parent) : QComboBox(parent), fs_(fs) {
  Reload();
  // activated is emitted for a user's choice only, also when the same drive is picked again, and
  // not for setCurrentIndex.
  connect(this, &QComboBox::activated, this, [this](int index) {
    const std::string drive = ToSystem(itemData(index, kPathRole).toString());
    Guard([this, &drive] {
      if (on_drive_chosen) on_drive_chosen(drive);
    });
  });
}

void DriveComboBox::Reload() {
  // Read before clear(), which drops the selection; a drive that has since vanished leaves nothing
  // selected.
  const std::string current = Drive();
  clear();
  for (const front::DriveItem& item : front::DriveItems(fs_)) {
    addItem(FolderIcon(), FromSystem(item.text), FromSystem(item.drive));
  }
  SetDrive(current);
}

void DriveComboBox::SetDrive(const std::string& drive) {
  // Keeps listeners from taking this change for a new choice. findData gives -1 for an unlisted
  // drive, which clears the selection.
  const QSignalBlocker quiet(this);
  setCurrentIndex(findData(FromSystem(AsciiUpper(drive)), kPathRole));
}

std::string DriveComboBox::Drive() const {
  return currentIndex() < 0 ? std::string() : ToSystem(currentData(kPathRole).toString());
}

DirectoryListBox::DirectoryListBox(FileServices& fs, QWidget* parent)
    : QListWidget(parent), fs_(fs) {
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The path is copied out first, because the callback may refill the list and thereby delete
    // the item.
    const std::string path = PathAt(row(item));
    Guard([this, &path] {
      if (on_open) on_open(path);
    });
  });
}

std::string DirectoryListBox::PathAt(int row) const {
  const QListWidgetItem* it = item(row);
  if (!it) return {};
  const QByteArray bytes = it->data(kPathRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void DirectoryListBox::SetDirectory(const std::string& directory) {
  directory_ = directory;
  clear();
  QListWidgetItem* current = nullptr;
  for (const front::FolderRow& row : front::DirectoryRows(fs_, directory)) {
    auto* it = new QListWidgetItem(FolderIcon(),
                                   QString(row.depth * 2, u' ') + FromSystem(row.name), this);
    it->setData(kPathRole, Bytes(row.path));
    // The width of 1 is nominal; the hint is there to set the row height.
    it->setSizeHint(QSize(1, LineHeight(font(), 16)));
    if (row.current) current = it;
  }
  // The current folder keeps its own mark whatever the selection shows.
  if (current) {
    current->setIcon(OpenFolderIcon());
    QFont bold = font();
    bold.setBold(true);
    current->setFont(bold);
    setCurrentItem(current);
  }
}

// Compares bytes exactly, so a row whose path is spelled differently from directory_ does not
// match.
int DirectoryListBox::DirectoryRow() const {
  for (int i = 0; i < count(); ++i) {
    if (PathAt(i) == directory_) return i;
  }
  return -1;
}

}  // namespace pikorem::ui
