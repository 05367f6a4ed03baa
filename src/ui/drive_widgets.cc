#include "ui/drive_widgets.h"

#include <algorithm>
#include <vector>

#include "support/file_services.h"
#include "support/text.h"
#include "ui/icons.h"
#include "ui/window_support.h"

namespace pikorem::ui {

namespace {

constexpr int kPathRole = Qt::UserRole;

QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The parent folder of a drive path ('C:\a\b' -> 'C:\a', 'C:\a' -> 'C:\'), or
// empty at the drive root.
std::string ParentOf(const std::string& path) {
  const std::size_t slash = LastDelimiter("\\", path);
  if (slash == 0 || slash == path.size()) return {};
  if (slash == 3 && path.size() > 3 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash - 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = LastDelimiter("\\", path);
  if (slash == path.size()) return path;  // 'C:\'
  return path.substr(slash);
}

}  // namespace

DriveComboBox::DriveComboBox(FileServices& fs, QWidget* parent) : QComboBox(parent), fs_(fs) {
  Reload();
  connect(this, &QComboBox::activated, this, [this](int index) {
    const std::string drive = ToSystem(itemData(index, kPathRole).toString());
    Guard([this, &drive] {
      if (on_drive_chosen) on_drive_chosen(drive);
    });
  });
}

void DriveComboBox::Reload() {
  const std::string current = Drive();
  clear();
  for (const std::string& drive : fs_.Drives()) {
    QString text = FromSystem(drive).toLower();
    const std::string host = fs_.ToNativePath(drive + "\\");
    if (!host.empty() && host != drive + "\\") text += " [" + FromSystem(host) + "]";
    addItem(FolderIcon(), text, FromSystem(drive));
  }
  SetDrive(current);
}

void DriveComboBox::SetDrive(const std::string& drive) {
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
  // The open folders from the drive root down to the current one ...
  std::vector<std::string> chain;
  for (std::string p = directory; !p.empty(); p = ParentOf(p)) chain.push_back(p);
  std::reverse(chain.begin(), chain.end());
  int indent = 0;
  auto add = [this](const std::string& path, int depth) {
    auto* it = new QListWidgetItem(FolderIcon(),
                                   QString(depth * 2, u' ') + FromSystem(NameOf(path)), this);
    it->setData(kPathRole, Bytes(path));
    it->setSizeHint(QSize(1, LineHeight(font(), 16)));
    return it;
  };
  QListWidgetItem* current = nullptr;
  for (const std::string& p : chain) current = add(p, indent++);
  // The current folder keeps its own mark whatever the selection shows.
  if (current) {
    current->setIcon(OpenFolderIcon());
    QFont bold = font();
    bold.setBold(true);
    current->setFont(bold);
  }
  // ... then the current folder's own subfolders, by name.
  std::vector<std::string> names;
  auto search = fs_.Search(directory);
  DirEntry entry;
  while (search->Next(entry)) {
    if (!(entry.attr & kAttrDirectory) || (entry.attr & kAttrHidden)) continue;
    if (entry.name == "." || entry.name == "..") continue;
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return AsciiUpper(a) < AsciiUpper(b);
  });
  for (const std::string& name : names) add(WithBackslash(directory) + name, indent);
  if (current) setCurrentItem(current);
}

int DirectoryListBox::DirectoryRow() const {
  for (int i = 0; i < count(); ++i) {
    if (PathAt(i) == directory_) return i;
  }
  return -1;
}

}  // namespace pikorem::ui
