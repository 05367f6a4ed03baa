#include "ui/UnitVersion.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "build_config.h"
#include "front/forms.h"
#include "ui/icons.h"
#include "ui/window_support.h"

namespace pikorem {

namespace {

QLabel* NewLabel(const char* name, QWidget* parent, const char* more = "") {
  const front::forms::Item& item = front::forms::VersionDialog()[name];
  auto* label = new QLabel(QString::fromUtf8(item.text) + QString::fromUtf8(more), parent);
  label->setObjectName(name);
  label->adjustSize();
  label->move(item.place.left, item.place.top);
  return label;
}

QRect RectOf(const char* name) { return ui::RectOf(front::forms::VersionDialog()[name].place); }

}  // namespace

TFormVersion::TFormVersion(QWidget* parent)
    : ui::DialogBase(parent, ui::DialogBase::Placement::kOnScreen) {
  setObjectName("FormVersion");
  const front::forms::Dialog& form = front::forms::VersionDialog();
  setWindowTitle(QString::fromUtf8(form.caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(ui::DialogFont());
  setFixedSize(form.width, form.height);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(RectOf("Bevel1"));

  Label2 = NewLabel("Label2", this);
  Label2->setFont(
      ui::WindowFont(front::forms::kDialogFontFamily, front::forms::kVersionTitlePixels));
  Label2->adjustSize();
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(RectOf("Image1"));
  Image1->setPixmap(ui::ProgramIcon().pixmap(32, 32));
  Label7 = NewLabel("Label7", this);
  Label8 = NewLabel("Label8", this);
  Label1 = NewLabel("Label1", this);
  Label6 = NewLabel("Label6", this);
  Label4 = NewLabel("Label4", this, PIKOREM_VERSION);
  Label3 = NewLabel("Label3", this);
  Label5 = NewLabel("Label5", this);
  // Where a Linux font is wider than the documented one, "Personal" ends
  // before "version 1.0" and the publisher inside the bevel, reaching left.
  ui::EndLabelBy(Label6, Label4->x() - 4, Bevel1->x() + 4);
  ui::EndLabelBy(Label5, Bevel1->geometry().right() - 3, Bevel1->x() + 4);

  OKBtn = new QPushButton(QString::fromUtf8(form["OKBtn"].text), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(RectOf("OKBtn"));
  OKBtn->setDefault(true);
  OKBtn->setFocus();
  connect(OKBtn, &QPushButton::clicked, this, [this] { ui::Guard([this] { accept(); }); });
}

}  // namespace pikorem
