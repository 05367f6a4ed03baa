#include "win32/UnitSource.h"

#include <algorithm>
#include <string>
#include <vector>

#include "front/param_editor.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace pikorem {

TFormSource::TFormSource(HWND owner) : win32::DialogForm(Placement::kOverAnchor) {
  set_anchor(owner);
  const front::forms::Dialog& form = front::forms::SourceListDialog();
  CreateFrame(owner, form.caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
              WS_EX_DLGMODALFRAME, form.width, form.height, form.client_size);
  // The OK button comes first in the tab order; it is the default button.
  BitBtn1.Create({.at = {hwnd(), kBitBtn1, form["BitBtn1"].place},
                  .text = win32::Text(form["BitBtn1"].text),
                  .picture = IDI_OK,
                  .default_button = true});
  BitBtn1.on_click = [this] { BitBtn1Click(); };
  ListBox1.Create({.at = {hwnd(), kListBox1, form["ListBox1"].place}, .extra_style = WS_HSCROLL});
  // Rows 12 pixels high, or as tall as the font where that is taller.
  SendMessageW(ListBox1.hwnd(), LB_SETITEMHEIGHT, 0,
               std::max(12, win32::LineHeight(win32::DialogFont())));
}

void TFormSource::FormShow() {
  ListBox1.Clear();
  const std::vector<std::string> folders =
      editor_ ? editor_->SourceList() : std::vector<std::string>{""};
  // As wide as the widest folder: a long one scrolls sideways instead of
  // being cut.
  HDC dc = GetDC(ListBox1.hwnd());
  HGDIOBJ old = SelectObject(dc, win32::DialogFont());
  LONG widest = 0;
  for (const std::string& folder : folders) {
    ListBox1.Add(folder);
    SIZE size{};
    const std::wstring shown = win32::Wide(folder);
    GetTextExtentPoint32W(dc, shown.data(), static_cast<int>(shown.size()), &size);
    widest = std::max(widest, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(ListBox1.hwnd(), dc);
  SendMessageW(ListBox1.hwnd(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}

void TFormSource::BitBtn1Click() { Close(kResultOk); }

}  // namespace pikorem
