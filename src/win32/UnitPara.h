// TFormPara: the parameters dialog. It draws the live values of the parameter
// editor it owns and forwards every edit to it, so a change is seen by the
// engine at once; loading, saving and the source folder rules are the editor's.
#pragma once

#include <windows.h>
// After <windows.h>, which it needs.
#include <shlobj.h>

#include <array>
#include <functional>
#include <string>

#include "front/param_editor.h"
#include "params/params.h"
#include "win32/controls.h"
#include "win32/dialog_window.h"
#include "win32/drive_controls.h"

namespace pikorem {

class FileServices;
class TFormSource;

class TFormPara : public win32::DialogForm {
 public:
  // The shell's folder picker, given the request as the dialog makes it:
  // returns the picked folder's path, or an empty text when the user cancels or
  // the item has no file-system path. Tests replace it.
  using FolderPickerFn = std::function<std::string(const BROWSEINFOW& request)>;
  static FolderPickerFn FolderPicker;

  // Control identifiers; a category row's controls add its slot (0..8) to a base.
  enum : int {
    kGroupBox1 = 1001,
    kGroupBox2,
    kGroupBox3,
    kGroupBox4,
    kCheckBox = 1100,     // + slot: CheckBox1 .. CheckBox8, CheckBox99
    kExtEdit = 1200,      // + slot: ImageEdit .. OtherEdit
    kFolderName = 1300,   // + slot: FolderName1 .. FolderName9
    kFolderLabel = 1400,  // + slot: Label3 .. Label11
    kLabel1 = 1501,
    kLabel2,
    kSourceDir = 1601,
    kDirBtn,
    kConfBtn,
    kTipDriveBox = 1701,
    kTipDirectoryBox,
    kSameFile,
    kSameFileItem = 1710,  // + index 0..3
    kSaveBtn = 1801,
    kCloseBtn,
  };

  // The window is owned by `owner` (the main window), on which it is centred.
  TFormPara(FileServices& fs, HWND owner);

  void SetSourceForm(TFormSource* source) { source_ = source; }
  ParamModel& Model() { return editor_.Model(); }
  front::ParamEditor& Editor() { return editor_; }

  // Loads the settings file into the live values and shows them, also when
  // loading stops with an error (which is passed on).
  void LoadParams();

  // Event handlers.
  void SaveBtnClick();
  void DirBtnClick();
  void ConfBtnClick();

  // Controls, named as they are documented.
  win32::ControlGroup GroupBox1, GroupBox2, GroupBox3, GroupBox4;
  win32::CheckBox CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7,
      CheckBox8, CheckBox99;
  win32::Edit ImageEdit, AnimationEdit, MusicEdit, ExcelEdit, WordEdit, PowerPointEdit, AccessEdit,
      AcrobatEdit, OtherEdit;
  win32::Edit FolderName1, FolderName2, FolderName3, FolderName4, FolderName5, FolderName6,
      FolderName7, FolderName8, FolderName9;
  win32::TextLabel Label1, Label2;
  win32::Label Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11;
  win32::Edit SourceDir;
  win32::Button DirBtn, ConfBtn;
  win32::DriveComboBox TipDriveBox;
  win32::DirectoryListBox TipDirectoryBox;
  win32::ControlGroup SameFile;
  std::array<win32::RadioButton, 4> SameFileItems;
  win32::Button SaveBtn, CloseBtn;

  // The category rows by slot (0..8: categories 1..8, 99).
  win32::CheckBox& CheckBoxOf(int slot) { return *check_boxes_[Index(slot)]; }
  win32::Edit& ExtEditOf(int slot) { return *ext_edits_[Index(slot)]; }
  win32::Edit& FolderNameOf(int slot) { return *folder_names_[Index(slot)]; }
  win32::Label& FolderLabelOf(int slot) { return *folder_labels_[Index(slot)]; }

 protected:
  void OnShow() override;
  bool OnEnter(HWND focus) override;

 private:
  static std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }
  void BuildFileGroup();
  void BuildFolderGroup();
  void BuildSourceGroup();
  void BuildDestGroup();
  void BuildButtons();
  // Shows the live values in the controls.
  void RefreshControls();
  // Shows the destination in the directory list and its drive in the selector.
  void RefreshDestination();
  // Makes `path` the destination; an Error when it cannot be opened. The
  // controls show the destination either way.
  void OpenDestination(const std::string& path);
  void ChooseDrive(const std::string& drive);

  front::ParamEditor editor_;
  TFormSource* source_ = nullptr;
  bool refreshing_ = false;  // controls are being set from the model
  std::array<win32::CheckBox*, kCategoryCount> check_boxes_;
  std::array<win32::Edit*, kCategoryCount> ext_edits_;
  std::array<win32::Edit*, kCategoryCount> folder_names_;
  std::array<win32::Label*, kCategoryCount> folder_labels_;
};

}  // namespace pikorem
