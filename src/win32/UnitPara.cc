#include "win32/UnitPara.h"

#include <algorithm>
#include <vector>

#include "front/front_texts.h"
#include "support/error.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/text.h"
#include "win32/UnitSource.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace pikorem {

using win32::Text;

namespace {

// The folder picker's flags: file-system folders only, files shown too.
constexpr UINT kPickerFlags = BIF_RETURNONLYFSDIRS | BIF_BROWSEINCLUDEFILES;
static_assert(kPickerFlags == 0x4001);

// The longest path the system takes, and its ending zero.
constexpr DWORD kLongestPath = 32768;

std::string ShellFolderPicker(const BROWSEINFOW& request) {
  BROWSEINFOW info = request;
  // The shell's picker wants COM on this thread; it may be there already.
  const HRESULT com = CoInitialize(nullptr);
  std::string path;
  if (PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&info)) {
    // The long-path form: a folder deeper than MAX_PATH is given whole.
    std::vector<wchar_t> found(kLongestPath, L'\0');
    if (SHGetPathFromIDListEx(picked, found.data(), kLongestPath, GPFIDL_DEFAULT)) {
      path = win32::Narrow(found.data());
    }
    CoTaskMemFree(picked);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return path;
}

const front::forms::Dialog& ParaForm() { return front::forms::ParametersDialog(); }
const Place& PlaceOf(const char* name) { return ParaForm()[name].place; }
const std::string& TextOf(const char* name) { return win32::Text(ParaForm()[name].text); }

void CreateEdit(win32::Edit& edit, HWND parent, int id, const Place& place) {
  edit.Create({.at = {parent, id, place}});
}

}  // namespace

TFormPara::FolderPickerFn TFormPara::FolderPicker = ShellFolderPicker;

TFormPara::TFormPara(FileServices& fs, HWND owner)
    : win32::DialogForm(Placement::kOverAnchor),
      TipDriveBox(fs),
      TipDirectoryBox(fs),
      editor_(fs),
      check_boxes_{&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5,
                   &CheckBox6, &CheckBox7, &CheckBox8, &CheckBox99},
      ext_edits_{&ImageEdit,      &AnimationEdit, &MusicEdit,   &ExcelEdit, &WordEdit,
                 &PowerPointEdit, &AccessEdit,    &AcrobatEdit, &OtherEdit},
      folder_names_{&FolderName1, &FolderName2, &FolderName3, &FolderName4, &FolderName5,
                    &FolderName6, &FolderName7, &FolderName8, &FolderName9},
      folder_labels_{&Label3, &Label4, &Label5,  &Label6, &Label7,
                     &Label8, &Label9, &Label10, &Label11} {
  set_anchor(owner);
  // A sizeable frame whose only title-bar button is the close box; the
  // controls keep their places when it is resized.
  CreateFrame(owner, ParaForm().caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
              WS_EX_DLGMODALFRAME, ParaForm().width, ParaForm().height, ParaForm().client_size);
  // Made in the tab order: the group boxes, then the two buttons.
  BuildFileGroup();
  BuildFolderGroup();
  BuildSourceGroup();
  BuildDestGroup();
  BuildButtons();
  RefreshControls();
}

void TFormPara::BuildFileGroup() {
  GroupBox1.Create({.at = {hwnd(), kGroupBox1, PlaceOf("GroupBox1")}, .text = TextOf("GroupBox1")});
  for (int i = 0; i < kCategoryCount; ++i) {
    const Category& c = kCategories[i];
    const Place& box = c.check_place;
    win32::CheckBox& check = CheckBoxOf(i);
    check.Create({.at = {GroupBox1.hwnd(), kCheckBox + i, box}, .text = Text(c.caption)});
    check.on_click = [this, i] {
      if (!refreshing_) editor_.SetEnabled(i, CheckBoxOf(i).Checked());
    };
    if (i == kCategoryCount - 1) {
      Label1.Create(win32::TextLabel::Of(GroupBox1.hwnd(), kLabel1, ParaForm()["Label1"]));
      Label2.Create(win32::TextLabel::Of(GroupBox1.hwnd(), kLabel2, ParaForm()["Label2"]));
    }
    win32::Edit& edit = ExtEditOf(i);
    CreateEdit(edit, GroupBox1.hwnd(), kExtEdit + i, c.ext_place);
    edit.on_change = [this, i] {
      if (!refreshing_) editor_.SetExtEdit(i, ExtEditOf(i).GetText());
    };
  }
}

void TFormPara::BuildFolderGroup() {
  GroupBox3.Create({.at = {hwnd(), kGroupBox3, PlaceOf("GroupBox3")}, .text = TextOf("GroupBox3")});
  for (int i = 0; i < kCategoryCount; ++i) {
    const Category& c = kCategories[i];
    // The key, ending near x 64, level with its edit.
    win32::Label& label = FolderLabelOf(i);
    label.Create({.at = {GroupBox3.hwnd(),
                         kFolderLabel + i,
                         {2, c.folder_place.top, 62, c.folder_place.height}},
                  .text = c.key,
                  .align = win32::Label::Align::kRight});
    SetWindowLongPtrW(label.hwnd(), GWL_STYLE,
                      GetWindowLongPtrW(label.hwnd(), GWL_STYLE) | SS_CENTERIMAGE);
    win32::Edit& edit = FolderNameOf(i);
    CreateEdit(edit, GroupBox3.hwnd(), kFolderName + i, c.folder_place);
    edit.on_change = [this, i] {
      if (!refreshing_) editor_.SetFolder(i, FolderNameOf(i).GetText());
    };
  }
}

void TFormPara::BuildSourceGroup() {
  GroupBox4.Create(
      {.at = {hwnd(), kGroupBox4, PlaceOf("GroupBox4")}, .text = Text(kSourceDirSetting.caption)});
  CreateEdit(SourceDir, GroupBox4.hwnd(), kSourceDir, kSourceDirSetting.place);
  SourceDir.on_change = [this] {
    if (!refreshing_) editor_.SetSourceDir(SourceDir.GetText());
  };
  DirBtn.Create({.at = {GroupBox4.hwnd(), kDirBtn, PlaceOf("DirBtn")},
                 .text = TextOf("DirBtn"),
                 .picture = IDI_FOLDER});
  DirBtn.on_click = [this] { DirBtnClick(); };
  ConfBtn.Create({.at = {GroupBox4.hwnd(), kConfBtn, PlaceOf("ConfBtn")},
                  .text = TextOf("ConfBtn"),
                  .picture = IDI_LIST});
  ConfBtn.on_click = [this] { ConfBtnClick(); };
}

void TFormPara::BuildDestGroup() {
  GroupBox2.Create(
      {.at = {hwnd(), kGroupBox2, PlaceOf("GroupBox2")}, .text = Text(kDestDirSetting.caption)});
  // Tab order: the radio group, the directory list, the drive selector (the
  // reverse of their order on screen).
  const Place& same = kDestSameSetting.place;
  SameFile.Create(
      {.at = {GroupBox2.hwnd(), kSameFile, same}, .text = Text(kDestSameSetting.caption)});
  // The items share the room below the group's caption evenly, as a radio
  // group lays them out.
  const int caption = win32::LineHeight(win32::DialogFont()) + 1;
  const int step = (same.height - caption - 5) / 4;
  for (int i = 0; i < 4; ++i) {
    win32::RadioButton& item = SameFileItems[static_cast<std::size_t>(i)];
    item.Create({.at = {SameFile.hwnd(),
                        kSameFileItem + i,
                        {8, caption + i * step, same.width - 12, std::min(17, step)}},
                 .text = Text(kPolicies[i].caption),
                 .first = i == 0});
    item.on_click = [this, i, &item] {
      if (!refreshing_ && item.Checked()) editor_.SetPolicy(i);
    };
  }
  const Place& list = kDestDirSetting.place;
  TipDirectoryBox.Create({.at = {GroupBox2.hwnd(), kTipDirectoryBox, list}, .item_height = 16});
  TipDirectoryBox.on_open = [this](const std::string& path) { OpenDestination(path); };
  TipDriveBox.Create({.at = {GroupBox2.hwnd(), kTipDriveBox, PlaceOf("TipDriveBox")}});
  TipDriveBox.on_drive_chosen = [this](const std::string& drive) { ChooseDrive(drive); };
}

void TFormPara::BuildButtons() {
  // Neither is a default button: Enter presses one only while it has the focus.
  SaveBtn.Create({.at = {hwnd(), kSaveBtn, PlaceOf("SaveBtn")},
                  .text = TextOf("SaveBtn"),
                  .picture = IDI_SAVE});
  SaveBtn.on_click = [this] { SaveBtnClick(); };
  CloseBtn.Create({.at = {hwnd(), kCloseBtn, PlaceOf("CloseBtn")},
                   .text = TextOf("CloseBtn"),
                   .picture = IDI_CLOSE});
  CloseBtn.on_click = [this] { Close(kResultNone); };
}

void TFormPara::RefreshControls() {
  const ParamModel& model = editor_.Model();
  refreshing_ = true;
  for (int i = 0; i < kCategoryCount; ++i) {
    CheckBoxOf(i).SetChecked(model.enabled[i]);
    ExtEditOf(i).SetText(model.ext_edit[i]);
    FolderNameOf(i).SetText(model.folder[i]);
  }
  SourceDir.SetText(model.source_dir);
  for (int i = 0; i < 4; ++i)
    SameFileItems[static_cast<std::size_t>(i)].SetChecked(model.policy == i);
  if (model.policy < 0 || model.policy > 3) {
    // Checking moves the group's tab stop to the checked item; with none
    // checked the first one keeps it.
    HWND first = SameFileItems[0].hwnd();
    SetWindowLongPtrW(first, GWL_STYLE, GetWindowLongPtrW(first, GWL_STYLE) | WS_TABSTOP);
  }
  refreshing_ = false;
  RefreshDestination();
}

void TFormPara::RefreshDestination() {
  const std::string& destination = editor_.Model().destination();
  TipDirectoryBox.SetDirectory(destination);
  TipDriveBox.SetDrive(DriveOf(destination));
}

void TFormPara::OpenDestination(const std::string& path) {
  struct Refresh {
    TFormPara* form;
    ~Refresh() { form->RefreshDestination(); }
  } refresh{this};
  editor_.OpenDestination(path);
}

void TFormPara::ChooseDrive(const std::string& drive) {
  struct Refresh {
    TFormPara* form;
    ~Refresh() { form->RefreshDestination(); }
  } refresh{this};
  editor_.ChooseDrive(drive);
}

void TFormPara::OnShow() {
  // Folders made since the last showing (a run makes its type folders) and
  // drives added meanwhile appear.
  TipDriveBox.Reload();
  RefreshDestination();
}

bool TFormPara::OnEnter(HWND focus) {
  // Enter in the directory list opens the selected folder.
  if (focus != TipDirectoryBox.hwnd()) return false;
  TipDirectoryBox.OpenSelected();
  return true;
}

void TFormPara::LoadParams() {
  struct Refresh {
    TFormPara* form;
    ~Refresh() { form->RefreshControls(); }
  } refresh{this};
  editor_.Load();
}

void TFormPara::SaveBtnClick() { editor_.Save(); }

void TFormPara::DirBtnClick() {
  // The picker's display name (the path comes through a buffer of its own).
  std::vector<wchar_t> buffer(kLongestPath, L'\0');
  const std::wstring title = win32::Wide(Text(front_texts::kPickFolderTitle));
  BROWSEINFOW request{};
  request.hwndOwner = hwnd();
  request.pidlRoot = nullptr;  // the desktop
  request.pszDisplayName = buffer.data();
  request.lpszTitle = title.c_str();
  request.ulFlags = kPickerFlags;
  const std::string path = FolderPicker ? FolderPicker(request) : std::string();
  if (path.empty()) return;  // cancelled, or nothing with a path
  const std::string& text = editor_.AddSourceFolder(path);
  refreshing_ = true;
  SourceDir.SetText(text);
  refreshing_ = false;
}

void TFormPara::ConfBtnClick() {
  if (!source_) return;
  source_->SetEditor(&editor_);
  source_->ShowModal();
}

}  // namespace pikorem
