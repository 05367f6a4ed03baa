// TFormHistory: the 履歴 window, opened from the main window's file menu
// ("実行履歴(&H)..."): the runs newest first (front::HistoryList), a run that
// did not end well marked as the result log marks a failed line, and below
// them the log of the current run, or why it is not there.
#pragma once

#include <memory>
#include <string>

#include "ui/dialog_base.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pikorem {

class FileServices;

namespace front {
class HistoryList;
}  // namespace front

namespace ui {
class StringListBox;
}  // namespace ui

class TFormHistory : public ui::DialogBase {
 public:
  TFormHistory(FileServices& fs, const std::string& settings_file, QWidget* parent = nullptr);
  ~TFormHistory() override;

  // Reads the history afresh and shows the newest run's log.
  void FormShow();
  // Shows the log of the current run.
  void ListRunsClick();

  QLabel* Label1 = nullptr;
  ui::StringListBox* ListRuns = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* MemoLog = nullptr;
  QPushButton* CloseBtn = nullptr;

  const front::HistoryList& Runs() const { return *runs_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<front::HistoryList> runs_;
};

}  // namespace pikorem
