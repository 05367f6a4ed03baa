/*
 * Builds the fixed-size version dialog completely in its constructor, at pixel positions. The
 * order of steps matters: a label has to have its font and size before it is aligned, and the
 * labels to align against have to exist first. Showing, placing and key handling come from
 * DialogBase, and the OK button ends the dialog through accept().
 */
#include "ui/UnitVersion.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "build_config.h"
#include "ui/icons.h"
#include "ui/window_support.h"

namespace pikorem {

namespace {

// Sizes the label to its text in the font it has at this moment; a caller that changes the font
// afterwards has to call adjustSize() again.
QLabel* NewLabel(const char* name, int left, int top, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->adjustSize();
  label->move(left, top);
  return label;
}

}  // namespace

TFormVersion::TFormVersion(QWidget* parent)
    : ui::DialogBase(parent, ui::DialogBase::Placement::kOnScreen) {
  setObjectName("FormVersion");
  setWindowTitle(QString::fromUtf8("バージョン情報"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(ui::DialogFont());
  setFixedSize(176, 209);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 159, 163);

  Label2 = NewLabel("Label2", 16, 18, "ピコレム", this);
  Label2->setFont(ui::WindowFont("ＭＳ Ｐゴシック", 16));
  // NewLabel measured the text in the dialog's font, so the larger font needs a second measurement
  // or the title would be cut.
  Label2->adjustSize();
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(110, 16, 32, 32);
  Image1->setPixmap(ui::ProgramIcon().pixmap(32, 32));
  Label7 = NewLabel("Label7", 16, 44, "ファイル検索＆", this);
  Label8 = NewLabel("Label8", 86, 56, "コピーツール", this);
  Label1 = NewLabel("Label1", 16, 78, "Backup Tool", this);
  Label6 = NewLabel("Label6", 48, 94, "Personal", this);
  Label4 = NewLabel("Label4", 96, 94, "version " PIKOREM_VERSION, this);
  Label3 = NewLabel("Label3", 16, 112, "2026年12月 初版", this);
  Label5 = NewLabel("Label5", 80, 128, "Pikorem Project", this);
  // Where a Linux font is wider than the documented one, "Personal" ends
  // before "version 1.0" and the publisher inside the bevel, reaching left.
  ui::EndLabelBy(Label6, Label4->x() - 4, Bevel1->x() + 4);
  // The bevel spans x 8 to 166 (8 + 159 - 1), so the limits passed here are 163 on the right and
  // 12 on the left.
  ui::EndLabelBy(Label5, Bevel1->geometry().right() - 3, Bevel1->x() + 4);

  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(50, 176, 75, 25);
  OKBtn->setDefault(true);
  OKBtn->setFocus();
  connect(OKBtn, &QPushButton::clicked, this, [this] { ui::Guard([this] { accept(); }); });
}

}  // namespace pikorem
