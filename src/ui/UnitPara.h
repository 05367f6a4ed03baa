// TFormPara: the parameters dialog. Its controls show the live values of the
// parameters and forward every edit to the dialog's logic (front::ParamEditor),
// so a change is seen by the engine at once; loading and saving go through it.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "front/param_editor.h"
#include "params/params.h"
#include "ui/dialog_base.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pikorem {

class FileServices;
class TFormSource;

namespace ui {
class DriveComboBox;
class DirectoryListBox;
}  // namespace ui

class TFormPara : public ui::DialogBase {
 public:
  // The folder picker, opened at `start` (a host path): returns the chosen
  // folder's host path, or an empty text when the user cancels. Tests replace it.
  using FolderPickerFn =
      std::function<QString(QWidget* owner, const QString& title, const QString& start)>;
  static FolderPickerFn FolderPicker;

  TFormPara(FileServices& fs, QWidget* parent = nullptr);

  void SetSourceForm(TFormSource* source) { source_ = source; }
  ParamModel& Model() { return editor_.Model(); }
  const front::ParamEditor& Editor() const { return editor_; }

  // Loads the settings file into the live values and shows them, also when
  // loading stops with an error (which is passed on).
  void LoadParams();

  // Event handlers.
  void SaveBtnClick();
  void DirBtnClick();
  void ConfBtnClick();

  // Controls, named as they are documented. Slots 0..8 are categories 1..8, 99.
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  std::array<QCheckBox*, kCategoryCount> CheckBoxes{};
  std::array<QLineEdit*, kCategoryCount> ExtEdits{};
  std::array<QLineEdit*, kCategoryCount> FolderNames{};
  std::array<QLabel*, kCategoryCount> FolderLabels{};
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* SourceDir = nullptr;
  QPushButton* DirBtn = nullptr;
  QPushButton* ConfBtn = nullptr;
  ui::DriveComboBox* TipDriveBox = nullptr;
  ui::DirectoryListBox* TipDirectoryBox = nullptr;
  QGroupBox* SameFile = nullptr;
  std::array<QRadioButton*, 4> SameFileItems{};
  QPushButton* SaveBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildFileGroup();
  void BuildFolderGroup();
  void BuildSourceGroup();
  void BuildDestGroup();
  void BuildButtons();
  void SetTabOrder();
  // Shows the live values in the controls.
  void RefreshControls();
  // Shows the destination in the directory list and its drive in the selector.
  void RefreshDestination();
  // Makes `path` the destination; an Error when it cannot be opened.
  void OpenDestination(const std::string& path);

  front::ParamEditor editor_;
  TFormSource* source_ = nullptr;
  QButtonGroup* same_file_group_ = nullptr;
  bool refreshing_ = false;  // controls are being set from the model
};

}  // namespace pikorem
