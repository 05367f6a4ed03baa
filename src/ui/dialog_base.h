// The behaviour the program's dialogs share: Escape never closes them, Enter
// presses only a default button or the button that has the focus, and a dialog
// is placed once, at its first showing, and keeps its place afterwards.
#pragma once

#include <QDialog>

namespace pikorem::ui {

class DialogBase : public QDialog {
 public:
  enum class Placement { kOverParent, kOnScreen };
  DialogBase(QWidget* parent, Placement placement);

  // The window that kOverParent centres the dialog on, when it is not the
  // parent's window (a dialog opened from another dialog is still centred on
  // the main window).
  void set_anchor(QWidget* anchor) { anchor_ = anchor; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Placement placement_;
  QWidget* anchor_ = nullptr;
  bool placed_ = false;
};

}  // namespace pikorem::ui
