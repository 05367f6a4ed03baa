// TFormVersion: the version dialog, opened from the main window's help menu.
#pragma once

#include "ui/dialog_base.h"

class QFrame;
class QLabel;
class QPushButton;

namespace pikorem {

class TFormVersion : public ui::DialogBase {
 public:
  explicit TFormVersion(QWidget* parent = nullptr);

  QFrame* Bevel1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* OKBtn = nullptr;
};

}  // namespace pikorem
