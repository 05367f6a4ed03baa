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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Placement placement_;
  bool placed_ = false;
};

}  // namespace pikorem::ui
