#include "win32/UnitHistory.h"

#include <string>

#include "front/history_list.h"
#include "win32/wide_text.h"

namespace pikorem {

using win32::Text;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 460;

}  // namespace

TFormHistory::TFormHistory(HWND owner, FileServices& fs, const std::string& settings_file)
    : win32::DialogForm(Placement::kOverAnchor),
      runs_(std::make_unique<front::HistoryList>(fs, settings_file)) {
  set_anchor(owner);
  CreateFrame(owner, "実行履歴", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, kWidth,
              kHeight, true);
  Label1.Create({.parent = hwnd(),
                 .id = kLabel1,
                 .text = Text("実行した日時・結果・件数 (新しい順)"),
                 .left = 8,
                 .top = 8});
  ListRuns.Create({.at = {hwnd(), kListRuns, {8, 26, kWidth - 16, 150}}, .item_height = 16});
  ListRuns.set_rows(runs_.get());
  Label2.Create(
      {.parent = hwnd(), .id = kLabel2, .text = Text("この実行のログ"), .left = 8, .top = 186});
  MemoLog = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                            8, 204, kWidth - 16, kHeight - 204 - 41, hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMemoLog)),
                            GetModuleHandleW(nullptr), nullptr);
  SendMessageW(MemoLog, WM_SETFONT, reinterpret_cast<WPARAM>(win32::MainFont()), FALSE);
  // A run's log may hold a line for each of a million files.
  SendMessageW(MemoLog, EM_SETLIMITTEXT, 0, 0);
  ShowLogBtn.Create(
      {.at = {hwnd(), kShowLogBtn, {kWidth - 8 - 75 - 8 - 110, kHeight - 33, 110, 25}},
       .text = Text("ログを表示(&L)"),
       .default_button = true});
  ShowLogBtn.on_click = [this] { ShowLogBtnClick(); };
  CloseBtn.Create(
      {.at = {hwnd(), kCloseBtn, {kWidth - 8 - 75, kHeight - 33, 75, 25}}, .text = Text("閉じる")});
  CloseBtn.on_click = [this] { Close(kResultOk); };
}

TFormHistory::~TFormHistory() { ListRuns.set_rows(nullptr); }

void TFormHistory::OnShow() {
  win32::Guard([this] { FormShow(); });
}

void TFormHistory::FormShow() {
  const bool read = runs_->Load();
  ListRuns.Update(0);
  ListRuns.Update(runs_->size());
  if (runs_->size() > 0) {
    ListRuns.SelectOnly(0);
    ShowLogBtnClick();
  } else {
    ShowLog(read ? Text("まだ実行していません。") : runs_->error());
  }
}

void TFormHistory::ShowLogBtnClick() {
  const int row = ListRuns.FocusedRow();
  if (row < 0 || static_cast<std::size_t>(row) >= runs_->size()) return;
  ShowLog(runs_->LogOf(static_cast<std::size_t>(row)));
}

void TFormHistory::ShowLog(const std::string& text) {
  SetWindowTextW(MemoLog, win32::Wide(text).c_str());
}

std::string TFormHistory::LogText() const {
  const int length = GetWindowTextLengthW(MemoLog);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(MemoLog, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return win32::Narrow(text);
}

}  // namespace pikorem
