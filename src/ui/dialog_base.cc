/*
 * Gives dialogs their common key handling and their one-time placement. Keys that reach the dialog
 * are either swallowed, turned into a button click, or passed on to QDialog. The first showing
 * that the program itself causes fits the size and centres the window; placed_ then keeps later
 * showings from moving it.
 */
#include "ui/dialog_base.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "ui/window_support.h"

namespace pikorem::ui {

DialogBase::DialogBase(QWidget* parent, Placement placement)
    : QDialog(parent), placement_(placement) {}

void DialogBase::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();  // Escape does not close the dialog.
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // A focused button wins over the default one. If it is disabled, the key is still consumed
      // and no other button is pressed.
      if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
        if (focused->isEnabled()) focused->click();
        event->accept();
        return;
      }
      for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
          button->click();
          event->accept();
          return;
        }
      }
      event->accept();
      return;
    }
    default:
      QDialog::keyPressEvent(event);
  }
}

void DialogBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window,
  // and must not use up the one placement.
  if (placed_ || event->spontaneous()) return;
  placed_ = true;
  FitOuterSize(this);
  auto centre = [this] {
    QRect frame = frameGeometry();
    // An explicit anchor goes before the parent; with neither, even kOverParent falls through to
    // centring on the screen.
    QWidget* anchor = anchor_ ? anchor_ : parentWidget();
    if (placement_ == Placement::kOverParent && anchor) {
      frame.moveCenter(anchor->window()->frameGeometry().center());
    } else if (QScreen* s = screen()) {
      frame.moveCenter(s->availableGeometry().center());
    }
    move(frame.topLeft());
  };
  centre();
  PlaceAgainWithFrame(this, centre);
  // Later showings keep the place where the dialog was last.
  setAttribute(Qt::WA_Moved);
}

}  // namespace pikorem::ui
