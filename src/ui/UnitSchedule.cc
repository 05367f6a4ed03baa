#include "ui/UnitSchedule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <ctime>

#include "front/schedule_form.h"
#include "ui/window_support.h"

namespace pikorem {

namespace {

namespace forms = front::forms;

void PlaceControl(QWidget* widget, const forms::Item& control) {
  widget->setObjectName(control.name);
  widget->setGeometry(ui::RectOf(control.place));
}

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

TFormSchedule::NoticeFn TFormSchedule::Notice = [](QWidget* owner, const QString& text) {
  QMessageBox::information(owner, QString::fromUtf8(ui::kTitle), text);
};

TFormSchedule::TFormSchedule(FileServices& fs, const std::string& settings_file,
                             SystemSchedule& system, QWidget* parent)
    : ui::DialogBase(parent, ui::DialogBase::Placement::kOverParent),
      editor_(fs, settings_file, system) {
  setObjectName("FormSchedule");
  setWindowTitle(QString::fromUtf8(forms::kScheduleTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(ui::DialogFont());
  setFixedSize(forms::kScheduleWidth, forms::kScheduleHeight);

  DaysGroup = new QGroupBox(QString::fromUtf8(forms::kDaysGroup.text), this);
  PlaceControl(DaysGroup, forms::kDaysGroup);
  for (std::size_t i = 0; i < DayBoxes.size(); ++i) {
    DayBoxes[i] = new QCheckBox(QString::fromUtf8(forms::kDayBoxes[i].text), DaysGroup);
    PlaceControl(DayBoxes[i], forms::kDayBoxes[i]);
    connect(DayBoxes[i], &QCheckBox::toggled, this,
            [this, i](bool on) { editor_.SetDay(static_cast<int>(i), on); });
  }
  TimeLabel = new QLabel(QString::fromUtf8(forms::kTimeLabel.text), this);
  PlaceControl(TimeLabel, forms::kTimeLabel);
  TimeEdit = new QLineEdit(this);
  PlaceControl(TimeEdit, forms::kTimeEdit);
  TimeEdit->setMaxLength(5);
  TimeLabel->setBuddy(TimeEdit);
  connect(TimeEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.SetTime(ui::ToSystem(text)); });
  DriveBox = new QCheckBox(QString::fromUtf8(forms::kDriveBox.text), this);
  PlaceControl(DriveBox, forms::kDriveBox);
  connect(DriveBox, &QCheckBox::toggled, this, [this](bool on) { editor_.SetOnDrive(on); });
  NextLabel = new QLabel(this);
  PlaceControl(NextLabel, forms::kNextLabel);
  LastLabel = new QLabel(this);
  PlaceControl(LastLabel, forms::kLastLabel);
  StateLabel = new QLabel(this);
  PlaceControl(StateLabel, forms::kStateLabel);
  RegisterBtn = new QPushButton(QString::fromUtf8(forms::kRegisterBtn.text), this);
  PlaceControl(RegisterBtn, forms::kRegisterBtn);
  RegisterBtn->setDefault(true);
  connect(RegisterBtn, &QPushButton::clicked, this,
          [this] { ui::Guard([this] { RegisterBtnClick(); }); });
  CloseBtn = new QPushButton(QString::fromUtf8(forms::kCloseBtn.text), this);
  PlaceControl(CloseBtn, forms::kCloseBtn);
  connect(CloseBtn, &QPushButton::clicked, this,
          [this] { ui::Guard([this] { CloseBtnClick(); }); });
}

TFormSchedule::~TFormSchedule() = default;

void TFormSchedule::showEvent(QShowEvent* event) {
  ui::DialogBase::showEvent(event);
  if (!event->spontaneous()) ui::Guard([this] { LoadSchedule(); });
}

void TFormSchedule::LoadSchedule() {
  editor_.Load(Now());
  for (std::size_t i = 0; i < DayBoxes.size(); ++i) {
    const QSignalBlocker quiet(DayBoxes[i]);
    DayBoxes[i]->setChecked(editor_.days()[i]);
  }
  TimeEdit->setText(ui::FromSystem(editor_.time()));
  {
    const QSignalBlocker quiet(DriveBox);
    DriveBox->setChecked(editor_.on_drive());
  }
  ShowState();
}

void TFormSchedule::ShowState() {
  NextLabel->setText(ui::FromSystem(editor_.NextText()));
  LastLabel->setText(ui::FromSystem(editor_.LastText()));
  StateLabel->setText(ui::FromSystem(editor_.StateText()));
}

void TFormSchedule::RegisterBtnClick() {
  const front::ScheduleEditor::Outcome outcome = editor_.Register(Now());
  ShowState();
  if (!outcome.ok) {
    ui::ShowError(ui::FromSystem(outcome.message));
    return;
  }
  if (Notice) Notice(this, ui::FromSystem(outcome.message));
}

void TFormSchedule::CloseBtnClick() { accept(); }

}  // namespace pikorem
