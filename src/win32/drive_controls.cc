#include "win32/drive_controls.h"

#include <algorithm>

#include "support/file_services.h"
#include "support/text.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace pikorem::win32 {

void DriveComboBox::Create(const Args& args) {
  const int height = args.at.place.height;
  // The height a drop-down list is made with is that of its open list; the
  // closed box is brought to `height` through its selection field, as far as
  // the font allows.
  At open = args.at;
  open.place.height = 200;
  ComboBox::Create({open});
  RECT closed{};
  GetWindowRect(hwnd(), &closed);
  const auto field = static_cast<int>(SendMessageW(hwnd(), CB_GETITEMHEIGHT, -1, 0));
  const int frame = (closed.bottom - closed.top) - field;
  if (field > 0 && height - frame > 0) SendMessageW(hwnd(), CB_SETITEMHEIGHT, -1, height - frame);
  Reload();
}

void DriveComboBox::Reload() {
  // Read before the list is replaced, since Drive looks the selection up in drives_. A drive that
  // has vanished meanwhile leaves nothing selected.
  const std::string current = Drive();
  Clear();
  drives_ = front::DriveItems(fs_);
  for (const front::DriveItem& item : drives_) Add(item.text);
  SetDrive(current);
}

void DriveComboBox::SetDrive(const std::string& drive) {
  // Only the argument is converted, so 'e:' finds an item stored as 'E:'. Index -1 clears the
  // selection.
  const std::string upper = AsciiUpper(drive);
  const auto found =
      std::find_if(drives_.begin(), drives_.end(),
                   [&](const front::DriveItem& item) { return item.drive == upper; });
  Select(found == drives_.end() ? -1 : static_cast<int>(found - drives_.begin()));
}

std::string DriveComboBox::Drive() const {
  const int index = Selected();
  if (index < 0 || index >= static_cast<int>(drives_.size())) return {};
  return drives_[static_cast<std::size_t>(index)].drive;
}

bool DriveComboBox::Reflect(UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND) return false;
  const WORD code = HIWORD(wparam);
  const bool dropped = SendMessageW(hwnd(), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
    const std::string drive = Drive();
    if (on_drive_chosen && !drive.empty()) Guard([&] { on_drive_chosen(drive); });
    result = 0;
    return true;
  }
  return false;
}

void DirectoryListBox::Create(const Args& args) {
  CreateControl(WC_LISTBOXW, "",
                LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE, args.at);
  SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, args.item_height);
}

void DirectoryListBox::SetDirectory(const std::string& directory) {
  directory_ = directory;
  rows_ = front::DirectoryRows(fs_, directory);
  directory_row_ = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].current) directory_row_ = static_cast<int>(i);
  }

  // An owner-drawn list without texts: each item stands for its row.
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    SendMessageW(hwnd(), LB_ADDSTRING, 0, static_cast<LPARAM>(i));
  }
  SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(directory_row_), 0);
  SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

std::string DirectoryListBox::PathAt(int row) const {
  if (row < 0 || row >= Count()) return {};
  return rows_[static_cast<std::size_t>(row)].path;
}

int DirectoryListBox::Selected() const {
  return static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
}

void DirectoryListBox::OpenSelected() {
  // Copied out of rows_, because on_open may lead to SetDirectory, which replaces them.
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
    const front::FolderRow& r = rows_[static_cast<std::size_t>(row)];
    // The current folder keeps its mark, open and in bold, whatever the
    // selection shows.
    const bool current = r.current;
    int x = rect.left + 2 + r.depth * 8;
    const int height = rect.bottom - rect.top;
    if (HICON icon = Picture(current ? IDI_OPEN_FOLDER : IDI_FOLDER, 16)) {
      DrawIconEx(dc, x, rect.top + (height - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    x += 19;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    HFONT bold = nullptr;
    if (current) {
      LOGFONTW spec{};
      GetObjectW(font, sizeof spec, &spec);
      spec.lfWeight = FW_BOLD;
      bold = CreateFontIndirectW(&spec);
    }
    HGDIOBJ old = SelectObject(dc, bold ? bold : font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = rect;
    text.left = x;
    const std::wstring name = Wide(r.name);
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    if (bold) DeleteObject(bold);
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

}  // namespace pikorem::win32
