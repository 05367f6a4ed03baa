#include "win32/UnitVersion.h"

#include <algorithm>

#include "build_config.h"
#include "win32/resource.h"

namespace pikorem {

using win32::Text;

namespace {

// Moves a label left, where its text is wider than the documented font's, so
// that it ends at `right` (exclusive) at the latest, but not left of `leftmost`.
void EndLabelBy(win32::Label& label, int right, int leftmost) {
  const RECT place = win32::PlaceOf(label.hwnd());
  if (place.right <= right) return;
  const int left = std::max<int>(leftmost, place.left - (place.right - right));
  label.Move(left, place.top, place.right - place.left, place.bottom - place.top);
}

HWND NewStatic(HWND parent, int id, DWORD style, int x, int y, int width, int height) {
  return CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TFormVersion::TFormVersion(HWND owner) : win32::DialogForm(Placement::kOnScreen) {
  set_anchor(owner);
  // A fixed dialog frame around its client area.
  const front::forms::Dialog& form = front::forms::VersionDialog();
  CreateFrame(owner, form.caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
              form.width, form.height, form.client_size);
  OKBtn.Create({.at = {hwnd(), kOKBtn, form["OKBtn"].place},
                .text = Text(form["OKBtn"].text),
                .default_button = true});
  OKBtn.on_click = [this] { Close(kResultOk); };
  win32::TextLabel::Args title = win32::TextLabel::Of(hwnd(), kLabel2, form["Label2"]);
  title.font = win32::DialogFontOfHeight(front::forms::kVersionTitlePixels);
  Label2.Create(title);
  const front::forms::Place image = form["Image1"].place;
  Image1 = NewStatic(hwnd(), kImage1, SS_ICON | SS_REALSIZECONTROL, image.left, image.top,
                     image.width, image.height);
  HICON icon = win32::Picture(IDI_PIKOREM, 32);
  if (!icon) icon = LoadIcon(nullptr, IDI_APPLICATION);
  SendMessageW(Image1, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  SetWindowPos(Image1, nullptr, image.left, image.top, image.width, image.height, SWP_NOZORDER);
  const auto label = [this, &form](win32::TextLabel& made, int id, const char* name,
                                   const char* more = "") {
    win32::TextLabel::Args args = win32::TextLabel::Of(hwnd(), id, form[name]);
    args.text += more;
    made.Create(args);
  };
  label(Label7, kLabel7, "Label7");
  label(Label8, kLabel8, "Label8");
  label(Label1, kLabel1, "Label1");
  label(Label6, kLabel6, "Label6");
  label(Label4, kLabel4, "Label4", PIKOREM_VERSION);
  label(Label3, kLabel3, "Label3");
  label(Label5, kLabel5, "Label5");
  // Made last, so that it lies below the labels it frames.
  Bevel1 = NewStatic(hwnd(), kBevel1, SS_ETCHEDFRAME, 8, 8, 159, 163);
  // Where the font is wider than the documented one, "Personal" ends before
  // "version 1.0" and the publisher inside the bevel, reaching left.
  EndLabelBy(Label6, 96 - 4, 8 + 4);
  EndLabelBy(Label5, 8 + 159 - 3, 8 + 4);
}

}  // namespace pikorem
