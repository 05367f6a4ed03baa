/*
 * Fills the run history dialog from one front::HistoryList that the window owns. The constructor
 * creates the controls and lends that object to the list as its row source; showing the window
 * reloads it and picks the first run. The log pane takes its text from the focused row, or from
 * the list's own message when there are no runs. Since rows and logs share runs_, a row number in
 * the list serves as the index for LogOf.
 */
#include "win32/UnitHistory.h"

#include <string>

#include "front/forms.h"
#include "front/history_list.h"
#include "win32/wide_text.h"

namespace pikorem {

using win32::Text;

TFormHistory::TFormHistory(HWND owner, FileServices& fs, const std::string& settings_file)
    : win32::DialogForm(Placement::kOverAnchor),
      runs_(std::make_unique<front::HistoryList>(fs, settings_file)) {
  set_anchor(owner);
  const front::forms::Dialog& form = front::forms::HistoryDialog();
  CreateFrame(owner, form.caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
              form.width, form.height, form.client_size);
  Label1.Create(win32::TextLabel::Of(hwnd(), kLabel1, form["Label1"]));
  ListRuns.Create({.at = {hwnd(), kListRuns, form["ListRuns"].place},
                   .item_height = front::forms::kHistoryRowHeight});
  ListRuns.set_rows(runs_.get());
  Label2.Create(win32::TextLabel::Of(hwnd(), kLabel2, form["Label2"]));
  const front::forms::Place memo = form["MemoLog"].place;
  MemoLog = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                            memo.left, memo.top, memo.width, memo.height, hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMemoLog)),
                            GetModuleHandleW(nullptr), nullptr);
  SendMessageW(MemoLog, WM_SETFONT, reinterpret_cast<WPARAM>(win32::MainFont()), FALSE);
  // A run's log may hold a line for each of a million files.
  SendMessageW(MemoLog, EM_SETLIMITTEXT, 0, 0);
  ShowLogBtn.Create({.at = {hwnd(), kShowLogBtn, form["ShowLogBtn"].place},
                     .text = Text(form["ShowLogBtn"].text),
                     .default_button = true});
  ShowLogBtn.on_click = [this] { ShowLogBtnClick(); };
  CloseBtn.Create(
      {.at = {hwnd(), kCloseBtn, form["CloseBtn"].place}, .text = Text(form["CloseBtn"].text)});
  CloseBtn.on_click = [this] { Close(kResultOk); };
}

// runs_ is declared last and so is destroyed first, while ListRuns still exists; the list has to
// let go of its rows before that.
TFormHistory::~TFormHistory() { ListRuns.set_rows(nullptr); }

void TFormHistory::OnShow() {
  win32::Guard([this] { FormShow(); });
}

void TFormHistory::FormShow() {
  runs_->Load();
  // The count passes through zero, so a reload with as many runs as before (5, 0, 5) still reaches
  // the list as a change.
  ListRuns.Update(0);
  ListRuns.Update(runs_->size());
  if (runs_->size() > 0) {
    // ShowLogBtnClick reads the focused row, so the selection has to come first.
    ListRuns.SelectOnly(0);
    ShowLogBtnClick();
  } else {
    ShowLog(runs_->NoRunText());
  }
}

void TFormHistory::ShowLogBtnClick() {
  const int row = ListRuns.FocusedRow();
  // A negative row means that none is focused; it is tested before the cast, which would turn -1
  // into a huge index.
  if (row < 0 || static_cast<std::size_t>(row) >= runs_->size()) return;
  ShowLog(runs_->LogOf(static_cast<std::size_t>(row)));
}

void TFormHistory::ShowLog(const std::string& text) {
  SetWindowTextW(MemoLog, win32::Wide(text).c_str());
}

std::string TFormHistory::LogText() const {
  const int length = GetWindowTextLengthW(MemoLog);
  // One character more than the text, for the zero that GetWindowTextW writes; the resize below
  // cuts it off again. A log of 10 characters needs a buffer of 11.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(MemoLog, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return win32::Narrow(text);
}

}  // namespace pikorem
