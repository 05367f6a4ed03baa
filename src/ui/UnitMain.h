// TFormMain: the main window. It shows the toolbar, the progress bar, the found
// list and the result log and carries the menu; what its commands do and what
// a run shows is the window's logic (front::RunControl), which it draws
// (ui::MainView) and forwards its events to.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "front/forms.h"

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QToolButton;

namespace pikorem {

class BackupEngine;
class FileServices;
class Notifier;
class TFormPara;
class TFormVersion;
class TFormHistory;

namespace front {
class RunBinding;
class RunControl;
}  // namespace front

namespace ui {
class ElidedLabel;
class MainView;
class StringListBox;
}  // namespace ui

class TFormMain : public QMainWindow {
 public:
  // Asks where to save the result log: a host path, or an empty text when the
  // user cancels. Tests replace it.
  using SaveFilePickerFn = std::function<QString(QWidget* owner)>;
  static SaveFilePickerFn SaveFilePicker;
  // Asks at start whether to back up now, the last successful backup being
  // old (the question's text): true for yes. Tests replace it.
  using BackupNowQuestionFn = std::function<bool(QWidget* owner, const QString& question)>;
  static BackupNowQuestionFn BackupNowQuestion;

  explicit TFormMain(FileServices& fs, QWidget* parent = nullptr);
  ~TFormMain() override;

  // Connects the windows created after this one; the run needs the parameters.
  void SetForms(TFormPara* para, TFormVersion* version);
  // The スケジュール dialog (オプション > スケジュールの設定(&S)...).
  void SetScheduleForm(QDialog* schedule) { schedule_ = schedule; }

  // Event handlers.
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void R2Click();
  void N2Click();
  void N1Click();
  void A1Click();
  void Exit1Click();
  void SpeedButton1Click() { R2Click(); }
  void SpeedButton2Click() { N1Click(); }
  void SpeedButton3Click() { N2Click(); }
  // The result log's "ログを保存…": every line into a text file.
  void SaveLogClick();
  // The second status panel, and F8: the result log's next failed line.
  void FailuresClick();
  // --auto: a run of the saved settings, recorded as the schedule's; the
  // window closes after it when nothing failed, else it stays on the failure.
  // Its end is told by a desktop notification (failures always, a success by
  // [History] NotifySuccess=).
  void AutoRun();
  // Started by the schedule (--auto), before it is shown: no question at
  // start about an old last backup, the run is coming.
  void set_automatic() { automatic_ = true; }
  // ファイル > 実行履歴: the 履歴 window.
  void History1Click();
  // オプション > スケジュールの設定: the schedule dialog.
  void N3Click();
  // At start: when the last backup ran, and the question when it is old.
  void ShowLastBackup();
  TFormHistory* FormHistory() const { return history_.get(); }

  // The run monitor the engine reports to, and the engine.
  front::RunBinding& Monitor();
  BackupEngine& Engine();
  // True once the window was asked to close while a run was in progress.
  bool CloseRequested() const;

  // Controls, named as they are documented.
  QFrame* Panel1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QFrame* Panel2 = nullptr;
  QProgressBar* ProgBar = nullptr;
  QFrame* Panel3 = nullptr;
  ui::ElidedLabel* DisplayLabel = nullptr;
  ui::StringListBox* ListBox1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  ui::StringListBox* ListBox2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  ui::ElidedLabel* StatusPanel = nullptr;  // the status bar's first panel
  QToolButton* StatusPanel2 = nullptr;     // failures, or the wait to close
  QMenuBar* MainMenu1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* R2 = nullptr;
  QAction* N2 = nullptr;
  QAction* N1 = nullptr;
  QAction* A1 = nullptr;
  QAction* NextFailure = nullptr;  // 実行 > 次の失敗行へ (F8): FailuresClick
  QAction* History1 = nullptr;     // ファイル > 実行履歴: History1Click

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void BuildMenu();
  // What a menu entry or a toolbar button of the forms' description does here.
  void Perform(front::forms::Command command);
  // The member that names the action or button of `command`, if any.
  QAction** ActionOf(front::forms::Command command);
  QToolButton** ButtonOf(front::forms::Command command);
  // Shows a dialog modally, unless the program is ending: then it closes at once.
  void ShowModal(QDialog* dialog);
  // The window's place and size from the settings file (brought onto the
  // screen); false when none is kept.
  bool RestoreGeometry();
  void SaveGeometry();
  // The place and size kept in the form Qt itself writes, as earlier
  // versions of this window kept it.
  bool RestoreQtGeometry(const std::string& kept);

  FileServices& fs_;
  TFormPara* para_ = nullptr;
  TFormVersion* version_ = nullptr;
  QDialog* schedule_ = nullptr;
  bool automatic_ = false;
  std::unique_ptr<ui::MainView> view_;
  std::unique_ptr<front::RunControl> control_;
  bool shown_before_ = false;
  std::unique_ptr<TFormHistory> history_;
  std::unique_ptr<Notifier> notifier_;  // an --auto run's
};

}  // namespace pikorem
