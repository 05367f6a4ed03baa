/*
 * Builds the parameters dialog from the form tables and ties its controls to editor_, which holds
 * the values. A change in a control goes to editor_ at once; RefreshControls goes the other way
 * and writes the model into the controls, with refreshing_ set so that their signals are not taken
 * for input. The destination boxes report through OpenDestination instead and are then set again
 * from the model. The groups must be built before SetTabOrder and RefreshControls, which use the
 * controls unchecked.
 */
#include "ui/UnitPara.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>

#include "front/front_texts.h"
#include "support/system_text.h"
#include "support/text.h"
#include "ui/UnitSource.h"
#include "ui/drive_widgets.h"
#include "ui/icons.h"
#include "ui/window_support.h"

namespace pikorem {

using ui::FromSystem;
using ui::Guard;
using ui::RectOf;
using ui::ToSystem;

namespace {

const front::forms::Dialog& ParaForm() { return front::forms::ParametersDialog(); }
// Looks the place up by the control's name, so a name used here must be one the form's table
// knows.
QRect RectOf(const char* name) { return RectOf(ParaForm()[name].place); }

QGroupBox* NewGroup(const char* name, const char* title, QRect rect, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromUtf8(title), parent);
  box->setObjectName(name);
  box->setGeometry(rect);
  return box;
}

QLineEdit* NewEdit(const QString& name, QRect rect, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(rect);
  return edit;
}

QLabel* NewLabel(const QString& name, const char* text, QPoint at, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  // The label is in no layout that would size it, so it takes the size of its text here.
  label->adjustSize();
  label->move(at);
  return label;
}

QPushButton* NewButton(const char* name, const char* caption, const QIcon& icon, QRect rect,
                       QWidget* parent) {
  auto* button = new QPushButton(icon, QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setGeometry(rect);
  // Enter presses a button only while it has the focus (see DialogBase).
  button->setAutoDefault(false);
  return button;
}

QString DefaultPicker(QWidget* owner, const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

}  // namespace

TFormPara::FolderPickerFn TFormPara::FolderPicker = DefaultPicker;

TFormPara::TFormPara(FileServices& fs, QWidget* parent)
    : ui::DialogBase(parent, ui::DialogBase::Placement::kOverParent), editor_(fs) {
  setObjectName("FormPara");
  setWindowTitle(QString::fromUtf8(ParaForm().caption));
  // Customised hints: the close box is the only title-bar button under any
  // window manager, not just where dialogs have no others.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(ui::DialogFont());
  ui::SetOuterSize(this, ParaForm().width, ParaForm().height);
  BuildFileGroup();
  BuildFolderGroup();
  BuildSourceGroup();
  BuildDestGroup();
  BuildButtons();
  SetTabOrder();
  RefreshControls();
}

void TFormPara::BuildFileGroup() {
  GroupBox1 = NewGroup("GroupBox1", ParaForm()["GroupBox1"].text, RectOf("GroupBox1"), this);
  // The index i means the same category in kCategories, in the control arrays and in the model.
  // The handlers capture it by value, as they run long after the loop.
  for (int i = 0; i < kCategoryCount; ++i) {
    const Category& c = kCategories[i];
    auto* box = new QCheckBox(QString::fromUtf8(c.caption), GroupBox1);
    box->setObjectName(c.check_box);
    box->setGeometry(RectOf(c.check_place));
    CheckBoxes[i] = box;
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
      if (!refreshing_) editor_.SetEnabled(i, on);
    });
    auto* edit = NewEdit(c.ext_edit, RectOf(c.ext_place), GroupBox1);
    ExtEdits[i] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& text) {
      if (!refreshing_) editor_.SetExtEdit(i, ToSystem(text));
    });
  }
  Label1 = NewLabel("Label1", ParaForm()["Label1"].text, RectOf("Label1").topLeft(), GroupBox1);
  Label2 = NewLabel("Label2", ParaForm()["Label2"].text, RectOf("Label2").topLeft(), GroupBox1);
}

void TFormPara::BuildFolderGroup() {
  GroupBox3 = NewGroup("GroupBox3", ParaForm()["GroupBox3"].text, RectOf("GroupBox3"), this);
  for (int i = 0; i < kCategoryCount; ++i) {
    const Category& c = kCategories[i];
    auto* label = new QLabel(QString::fromUtf8(c.key), GroupBox3);
    // Numbering goes on after Label1 and Label2 of the file group: category 0 gets Label3.
    label->setObjectName(QString("Label%1").arg(i + 3));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ending near x 64; a key wider than the room left of the edit (a Linux
    // font's "PowerPoint") reaches further left, up to the group's border.
    const int width = std::max(62, label->fontMetrics().horizontalAdvance(label->text()));
    // A text 50 wide is given the minimum of 62 and covers x 3 to 64. One 90 wide would start at
    // -25; it is held at 1 and cut to 64, so it ends at x 64 too.
    label->setGeometry(std::max(1, 65 - width), c.folder_place.top, std::min(width, 64), 20);
    FolderLabels[i] = label;
    auto* edit = NewEdit(c.folder_edit, RectOf(c.folder_place), GroupBox3);
    FolderNames[i] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& text) {
      if (!refreshing_) editor_.SetFolder(i, ToSystem(text));
    });
  }
}

void TFormPara::BuildSourceGroup() {
  GroupBox4 = NewGroup("GroupBox4", kSourceDirSetting.caption, RectOf("GroupBox4"), this);
  SourceDir = NewEdit(kSourceDirSetting.control, RectOf(kSourceDirSetting.place), GroupBox4);
  connect(SourceDir, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!refreshing_) editor_.SetSourceDir(ToSystem(text));
  });
  DirBtn =
      NewButton("DirBtn", ParaForm()["DirBtn"].text, ui::FolderIcon(), RectOf("DirBtn"), GroupBox4);
  connect(DirBtn, &QPushButton::clicked, this, [this] { Guard([this] { DirBtnClick(); }); });
  ConfBtn = NewButton("ConfBtn", ParaForm()["ConfBtn"].text, ui::ListIcon(), RectOf("ConfBtn"),
                      GroupBox4);
  connect(ConfBtn, &QPushButton::clicked, this, [this] { Guard([this] { ConfBtnClick(); }); });
}

void TFormPara::BuildDestGroup() {
  GroupBox2 = NewGroup("GroupBox2", kDestDirSetting.caption, RectOf("GroupBox2"), this);
  TipDriveBox = new ui::DriveComboBox(editor_.fs(), GroupBox2);
  TipDriveBox->setObjectName("TipDriveBox");
  TipDriveBox->setGeometry(RectOf("TipDriveBox"));
  TipDirectoryBox = new ui::DirectoryListBox(editor_.fs(), GroupBox2);
  TipDirectoryBox->setObjectName(kDestDirSetting.control);
  TipDirectoryBox->setGeometry(RectOf(kDestDirSetting.place));
  TipDriveBox->on_drive_chosen = [this](const std::string& drive) {
    // The separator turns a drive such as "D:" into its root "D:\".
    OpenDestination(drive + "\\");
  };
  TipDirectoryBox->on_open = [this](const std::string& path) { OpenDestination(path); };

  SameFile = NewGroup(kDestSameSetting.control, kDestSameSetting.caption,
                      RectOf(kDestSameSetting.place), GroupBox2);
  same_file_group_ = new QButtonGroup(this);
  // The items share the room below the group's caption evenly, as a radio
  // group lays them out.
  const QRect room = SameFile->contentsRect();
  // A room 100 high gives a step of 25, with items 17 high at offsets 0, 25, 50 and 75. In one 60
  // high the step is 15 and the items shrink to 15, so they do not overlap.
  const int step = room.height() / 4;
  for (int i = 0; i < 4; ++i) {
    auto* item = new QRadioButton(QString::fromUtf8(kPolicies[i].caption), SameFile);
    item->setObjectName(QString("SameFile%1").arg(i));
    item->setGeometry(8, room.top() + i * step, 225, std::min(17, step));
    // The button's id is its index in kPolicies, the number that SetPolicy receives and
    // RefreshControls compares with.
    same_file_group_->addButton(item, i);
    SameFileItems[i] = item;
  }
  connect(same_file_group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    // A change of choice toggles two buttons, one off and one on; only the one switched on carries
    // the new policy.
    if (on && !refreshing_) editor_.SetPolicy(id);
  });
}

void TFormPara::BuildButtons() {
  SaveBtn =
      NewButton("SaveBtn", ParaForm()["SaveBtn"].text, ui::SaveIcon(), RectOf("SaveBtn"), this);
  connect(SaveBtn, &QPushButton::clicked, this, [this] { Guard([this] { SaveBtnClick(); }); });
  CloseBtn =
      NewButton("CloseBtn", ParaForm()["CloseBtn"].text, ui::CloseIcon(), RectOf("CloseBtn"), this);
  connect(CloseBtn, &QPushButton::clicked, this, [this] { Guard([this] { reject(); }); });
}

// Follows the groups: each category's check box with its extension edit, then the folder edits,
// the source, the policies, the destination and the two buttons. A new control has to be added to
// this list to get its place in the order.
void TFormPara::SetTabOrder() {
  std::vector<QWidget*> order;
  for (int i = 0; i < kCategoryCount; ++i) {
    order.push_back(CheckBoxes[i]);
    order.push_back(ExtEdits[i]);
  }
  for (QLineEdit* edit : FolderNames) order.push_back(edit);
  order.insert(order.end(), {SourceDir, DirBtn, ConfBtn});
  for (QRadioButton* item : SameFileItems) order.push_back(item);
  order.insert(order.end(), {TipDirectoryBox, TipDriveBox, SaveBtn, CloseBtn});
  // Qt links widgets in pairs, so the chain is made from front to back, each pair starting with
  // the widget that ended the one before.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TFormPara::RefreshControls() {
  // setChecked and setText emit the same signals as the user's input. Without the flag, each value
  // would be written back to editor_ while the other controls still show old ones.
  refreshing_ = true;
  for (int i = 0; i < kCategoryCount; ++i) {
    CheckBoxes[i]->setChecked(Model().enabled[i]);
    ExtEdits[i]->setText(FromSystem(Model().ext_edit[i]));
    FolderNames[i]->setText(FromSystem(Model().folder[i]));
  }
  SourceDir->setText(FromSystem(Model().source_dir));
  // A radio group can show no selection only while it is not exclusive.
  same_file_group_->setExclusive(false);
  // Policy 2 checks SameFile2 alone; a value outside 0 to 3 leaves all four unchecked.
  for (int i = 0; i < 4; ++i) SameFileItems[i]->setChecked(Model().policy == i);
  same_file_group_->setExclusive(true);
  refreshing_ = false;
  RefreshDestination();
}

// Sets both boxes from the one path in the model, so the drive shown matches the directory shown.
void TFormPara::RefreshDestination() {
  TipDirectoryBox->SetDirectory(Model().destination());
  TipDriveBox->SetDrive(DriveOf(Model().destination()));
}

void TFormPara::OpenDestination(const std::string& path) {
  // The destructor does the refresh, so it happens even when OpenDestination throws: the boxes
  // then show what the model holds, not the folder that was clicked.
  struct Refresh {
    TFormPara* form;
    ~Refresh() { form->RefreshDestination(); }
  } refresh{this};
  editor_.OpenDestination(path);
}

void TFormPara::showEvent(QShowEvent* event) {
  ui::DialogBase::showEvent(event);
  // An event from the window system, such as the return from being minimised, must not move the
  // focus or drop the selection while the user is typing.
  if (event->spontaneous()) return;
  // Folders made since the last showing (a run makes its type folders) and
  // drives mounted meanwhile appear.
  Guard([this] {
    // The drives are read again first, because RefreshDestination then picks the current drive
    // from that list.
    TipDriveBox->Reload();
    RefreshDestination();
  });
  // Each showing starts where the tab order starts, not in the edit left last
  // with its whole text selected (one keystroke would replace it).
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->deselect();
  CheckBoxes[0]->setFocus(Qt::OtherFocusReason);
}

void TFormPara::LoadParams() {
  // As in OpenDestination, the refresh also runs when Load throws, so the controls match whatever
  // the model holds by then.
  struct Refresh {
    TFormPara* form;
    ~Refresh() { form->RefreshControls(); }
  } refresh{this};
  editor_.Load();
}

void TFormPara::SaveBtnClick() { editor_.Save(); }

void TFormPara::DirBtnClick() {
  const QString picked =
      FolderPicker ? FolderPicker(this, FromSystem(SystemText(front_texts::kPickFolderTitle)),
                                  FromSystem(editor_.PickerStartFolder()))
                   : QString();
  if (picked.isEmpty()) return;  // cancelled
  // AddSourceFolder returns the new text of the edit. Setting it raises textChanged, which passes
  // the text to SetSourceDir as if it had been typed.
  SourceDir->setText(FromSystem(editor_.AddSourceFolder(ToSystem(picked))));
}

void TFormPara::ConfBtnClick() {
  if (!source_) return;
  // The source dialog is given this form's editor before it opens, so both dialogs work on the
  // same values; exec() returns when it is closed.
  source_->SetEditor(&editor_);
  source_->exec();
}

}  // namespace pikorem
