// TFormSource: shows how the live source folder text splits into folders;
// opened by the parameters dialog's "確認" button.
#pragma once

#include "ui/dialog_base.h"

class QListWidget;
class QPushButton;

namespace pikorem {

namespace front {
class ParamEditor;
}  // namespace front

class TFormSource : public ui::DialogBase {
 public:
  explicit TFormSource(QWidget* parent = nullptr);

  // The parameters dialog whose live source folder text the list shows.
  void SetEditor(const front::ParamEditor* editor) { editor_ = editor; }

  void FormShow();
  void BitBtn1Click();

  QListWidget* ListBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const front::ParamEditor* editor_ = nullptr;
};

}  // namespace pikorem
