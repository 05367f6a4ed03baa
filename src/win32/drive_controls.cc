#include "win32/drive_controls.h"

#include <algorithm>

#include "support/file_services.h"
#include "support/text.h"
#include "win32/resource.h"

namespace pikorem::win32 {

namespace {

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

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void DriveComboBox::Create(HWND parent, int id, int x, int y, int width, int height) {
  // The height a drop-down list is made with is that of its open list; the
  // closed box is brought to `height` through its selection field, as far as
  // the font allows.
  ComboBox::Create(parent, id, x, y, width, 200);
  RECT closed{};
  GetWindowRect(hwnd(), &closed);
  const auto field = static_cast<int>(SendMessageA(hwnd(), CB_GETITEMHEIGHT, -1, 0));
  const int frame = (closed.bottom - closed.top) - field;
  if (field > 0 && height - frame > 0) SendMessageA(hwnd(), CB_SETITEMHEIGHT, -1, height - frame);
  Reload();
}

void DriveComboBox::Reload() {
  const std::string current = Drive();
  Clear();
  drives_ = fs_.Drives();
  for (const std::string& drive : drives_) Add(Lower(drive));
  SetDrive(current);
}

void DriveComboBox::SetDrive(const std::string& drive) {
  const auto found = std::find(drives_.begin(), drives_.end(), AsciiUpper(drive));
  Select(found == drives_.end() ? -1 : static_cast<int>(found - drives_.begin()));
}

std::string DriveComboBox::Drive() const {
  const int index = Selected();
  if (index < 0 || index >= static_cast<int>(drives_.size())) return {};
  return drives_[static_cast<std::size_t>(index)];
}

bool DriveComboBox::Reflect(UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND) return false;
  const WORD code = HIWORD(wparam);
  const bool dropped = SendMessageA(hwnd(), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
    const std::string drive = Drive();
    if (on_drive_chosen && !drive.empty()) Guard([&] { on_drive_chosen(drive); });
    result = 0;
    return true;
  }
  return false;
}

void DirectoryListBox::Create(HWND parent, int id, int x, int y, int width, int height,
                              int item_height) {
  CreateControl(WC_LISTBOXA, "",
                LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE, x, y, width, height, parent, id);
  SendMessageA(hwnd(), LB_SETITEMHEIGHT, 0, item_height);
}

void DirectoryListBox::SetDirectory(const std::string& directory) {
  directory_ = directory;
  rows_.clear();
  // The open folders from the drive root down to the current one ...
  std::vector<std::string> chain;
  for (std::string p = directory; !p.empty(); p = ParentOf(p)) chain.push_back(p);
  std::reverse(chain.begin(), chain.end());
  int depth = 0;
  for (const std::string& p : chain) rows_.push_back({p, NameOf(p), depth++});
  directory_row_ = static_cast<int>(rows_.size()) - 1;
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
  for (const std::string& name : names) {
    rows_.push_back({WithBackslash(directory) + name, name, depth});
  }

  // An owner-drawn list without texts: each item stands for its row.
  SendMessageA(hwnd(), WM_SETREDRAW, FALSE, 0);
  SendMessageA(hwnd(), LB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    SendMessageA(hwnd(), LB_ADDSTRING, 0, static_cast<LPARAM>(i));
  }
  SendMessageA(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(directory_row_), 0);
  SendMessageA(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

std::string DirectoryListBox::PathAt(int row) const {
  if (row < 0 || row >= Count()) return {};
  return rows_[static_cast<std::size_t>(row)].path;
}

int DirectoryListBox::Selected() const {
  return static_cast<int>(SendMessageA(hwnd(), LB_GETCURSEL, 0, 0));
}

void DirectoryListBox::OpenSelected() {
  const std::string path = PathAt(Selected());
  if (on_open && !path.empty()) on_open(path);
}

bool DirectoryListBox::Reflect(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (message == WM_DRAWITEM) {
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    result = TRUE;
    return true;
  }
  if (message == WM_COMMAND && HIWORD(wparam) == LBN_DBLCLK) {
    Guard([this] { OpenSelected(); });
    result = 0;
    return true;
  }
  return false;
}

void DirectoryListBox::Draw(const DRAWITEMSTRUCT& item) const {
  HDC dc = item.hDC;
  const RECT& rect = item.rcItem;
  const bool selected = item.itemState & ODS_SELECTED;
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int row = static_cast<int>(item.itemID);
  if (row >= 0 && row < Count()) {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    // The current folder keeps its mark, open and in bold, whatever the
    // selection shows.
    const bool current = row == directory_row_;
    int x = rect.left + 2 + r.depth * 8;
    const int height = rect.bottom - rect.top;
    if (HICON icon = Picture(current ? IDI_OPEN_FOLDER : IDI_FOLDER, 16)) {
      DrawIconEx(dc, x, rect.top + (height - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    x += 19;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd(), WM_GETFONT, 0, 0));
    HFONT bold = nullptr;
    if (current) {
      LOGFONTA spec{};
      GetObjectA(font, sizeof spec, &spec);
      spec.lfWeight = FW_BOLD;
      bold = CreateFontIndirectA(&spec);
    }
    HGDIOBJ old = SelectObject(dc, bold ? bold : font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = rect;
    text.left = x;
    DrawTextA(dc, r.name.c_str(), static_cast<int>(r.name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    if (bold) DeleteObject(bold);
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

}  // namespace pikorem::win32
