// TFormSource: shows how the live source folder text splits into folders;
// opened by the parameters dialog's "確認" button.
#pragma once

#include "ui/dialog_base.h"

class QListWidget;
class QPushButton;

namespace pikorem {

class ParamModel;

class TFormSource : public ui::DialogBase {
 public:
  explicit TFormSource(QWidget* parent = nullptr);

  // The parameters whose source folder text the list shows.
  void SetParams(const ParamModel* params) { params_ = params; }

  void FormShow();
  void BitBtn1Click();

  QListWidget* ListBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ParamModel* params_ = nullptr;
};

}  // namespace pikorem
