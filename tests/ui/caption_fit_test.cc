// Every caption of the dialogs fits its control in the fonts the set-up
// installs, with the controls at their documented places: no text is cut,
// runs over a frame or into its neighbour. Run once more at 150 % (CTest).
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "ui/UnitSource.h"
#include "ui/UnitVersion.h"
#include "window_fixture.h"

namespace pikorem::testing {
namespace {

QString Shown(QString caption) { return caption.remove(u'&'); }

int TextWidth(const QWidget* w, const QString& text) {
  return QFontMetrics(w->font()).horizontalAdvance(Shown(text));
}

// The room a caption needs in its control: the text, and a button's picture
// or a check box's indicator.
int Needed(const QAbstractButton* button) {
  int width = TextWidth(button, button->text());
  QStyle* style = button->style();
  if (qobject_cast<const QCheckBox*>(button)) {
    width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
             style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
  } else if (qobject_cast<const QRadioButton*>(button)) {
    width += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
             style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
  } else {
    // A push button draws inside its frame, a pixel kept free on each side.
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    width += 2 * (style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 1);
  }
  return width;
}

class CaptionsFit : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Start("C:\\None.Ini");
  }
  std::vector<QWidget*> Dialogs() {
    return {&Para(), &program_->FormSource(), &program_->FormVersion()};
  }
};

TEST_F(CaptionsFit, NoCaptionIsWiderThanItsControl) {
  for (QWidget* dialog : Dialogs()) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->text().isEmpty()) continue;
      SCOPED_TRACE(button->objectName().toStdString());
      EXPECT_LE(Needed(button), button->width()) << button->text().toStdString();
    }
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      SCOPED_TRACE(label->objectName().toStdString());
      EXPECT_LE(TextWidth(label, label->text()), label->contentsRect().width())
          << label->text().toStdString();
    }
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
      SCOPED_TRACE(group->objectName().toStdString());
      EXPECT_LE(TextWidth(group, group->title()) + 16, group->width());
    }
  }
}

TEST_F(CaptionsFit, LabelsStayInsideTheirFrameAndApartFromTheirNeighbours) {
  // A label's frame: its group box, or in the version dialog the bevel.
  TFormVersion& version = program_->FormVersion();
  for (QWidget* dialog : Dialogs()) {
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (QLabel* label : labels) {
      if (label->text().isEmpty()) continue;
      SCOPED_TRACE(label->objectName().toStdString());
      const QWidget* parent = label->parentWidget();
      QRect frame = parent == &version ? version.Bevel1->geometry().adjusted(1, 1, -1, -1)
                                       : parent->rect().adjusted(1, 0, -1, 0);
      EXPECT_TRUE(frame.contains(label->geometry())) << label->text().toStdString();
      // Two lines laid out a documented line apart may share the rows below
      // the upper one's baseline, where a line higher than the documented one
      // has only its descent.
      const int descent = QFontMetrics(label->font()).descent();
      for (QLabel* other : labels) {
        if (other == label || other->parentWidget() != parent || other->text().isEmpty()) continue;
        const QRect shared = label->geometry() & other->geometry();
        EXPECT_TRUE(shared.isEmpty() || shared.height() <= descent)
            << other->objectName().toStdString();
      }
    }
  }
  // The folder labels end before their edits, the version line reads as two words.
  for (int i = 0; i < kCategoryCount; ++i) {
    EXPECT_LT(Para().FolderLabels[i]->geometry().right(), Para().FolderNames[i]->x());
  }
  EXPECT_LT(version.Label6->geometry().right() + 1, version.Label4->x());
}

TEST_F(CaptionsFit, RadioItemsSitBelowTheGroupCaption) {
  QGroupBox* group = Para().SameFile;
  const QRect room = group->contentsRect();
  int previous_bottom = room.top() - 1;
  for (QRadioButton* item : Para().SameFileItems) {
    SCOPED_TRACE(item->objectName().toStdString());
    EXPECT_GT(item->y(), previous_bottom);
    EXPECT_LE(item->geometry().bottom(), room.bottom());
    previous_bottom = item->geometry().bottom();
  }
}

}  // namespace
}  // namespace pikorem::testing
