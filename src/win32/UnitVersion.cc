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
  // A fixed dialog frame around a client area of 176 x 209.
  CreateFrame(owner, "バージョン情報", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, 176,
              209, true);
  OKBtn.Create({.at = {hwnd(), kOKBtn, {50, 176, 75, 25}}, .text = "OK", .default_button = true});
  OKBtn.on_click = [this] { Close(kResultOk); };
  Label2.Create({.parent = hwnd(),
                 .id = kLabel2,
                 .text = Text("ピコレム"),
                 .left = 16,
                 .top = 18,
                 .font = win32::DialogFontOfHeight(16)});
  Image1 = NewStatic(hwnd(), kImage1, SS_ICON | SS_REALSIZECONTROL, 110, 16, 32, 32);
  HICON icon = win32::Picture(IDI_PIKOREM, 32);
  if (!icon) icon = LoadIcon(nullptr, IDI_APPLICATION);
  SendMessageW(Image1, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  SetWindowPos(Image1, nullptr, 110, 16, 32, 32, SWP_NOZORDER);
  const auto label = [this](win32::TextLabel& made, int id, const std::string& text, int left,
                            int top) {
    made.Create({.parent = hwnd(), .id = id, .text = text, .left = left, .top = top});
  };
  label(Label7, kLabel7, Text("ファイル検索＆"), 16, 44);
  label(Label8, kLabel8, Text("コピーツール"), 86, 56);
  label(Label1, kLabel1, "Backup Tool", 16, 78);
  label(Label6, kLabel6, "Personal", 48, 94);
  label(Label4, kLabel4, "version " PIKOREM_VERSION, 96, 94);
  label(Label3, kLabel3, Text("2026年12月 初版"), 16, 112);
  label(Label5, kLabel5, "Pikorem Project", 80, 128);
  // Made last, so that it lies below the labels it frames.
  Bevel1 = NewStatic(hwnd(), kBevel1, SS_ETCHEDFRAME, 8, 8, 159, 163);
  // Where the font is wider than the documented one, "Personal" ends before
  // "version 1.0" and the publisher inside the bevel, reaching left.
  EndLabelBy(Label6, 96 - 4, 8 + 4);
  EndLabelBy(Label5, 8 + 159 - 3, 8 + 4);
}

}  // namespace pikorem
