#include "ui/UnitSource.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <string>
#include <vector>

#include "front/param_editor.h"
#include "ui/icons.h"
#include "ui/window_support.h"

namespace pikorem {

TFormSource::TFormSource(QWidget* parent)
    : ui::DialogBase(parent, ui::DialogBase::Placement::kOverParent) {
  setObjectName("FormSource");
  const front::forms::Dialog& form = front::forms::SourceListDialog();
  setWindowTitle(QString::fromUtf8(form.caption));
  // Customised hints: the close box is the only title-bar button under any
  // window manager, not just where dialogs have no others.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(ui::DialogFont());
  ui::SetOuterSize(this, form.width, form.height);
  const auto rect = [&form](const char* name) { return ui::RectOf(form[name].place); };

  BitBtn1 = new QPushButton(ui::OkIcon(), QString::fromUtf8(form["BitBtn1"].text), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(rect("BitBtn1"));
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::Guard([this] { BitBtn1Click(); }); });

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(rect("ListBox1"));
  ListBox1->setTextElideMode(Qt::ElideNone);
  setTabOrder(BitBtn1, ListBox1);
}

void TFormSource::showEvent(QShowEvent* event) {
  ui::DialogBase::showEvent(event);
  if (event->spontaneous()) return;
  BitBtn1->setFocus();
  ui::Guard([this] { FormShow(); });
}

void TFormSource::FormShow() {
  ListBox1->clear();
  const std::vector<std::string> folders =
      editor_ ? editor_->SourceList() : std::vector<std::string>{std::string()};
  for (const std::string& folder : folders) {
    auto* item = new QListWidgetItem(ui::FromSystem(folder), ListBox1);
    // As wide as its text: a long folder scrolls sideways instead of being cut.
    item->setSizeHint(QSize(ListBox1->fontMetrics().horizontalAdvance(item->text()) + 8,
                            ui::LineHeight(ListBox1->font(), 12)));
  }
}

void TFormSource::BitBtn1Click() { accept(); }

}  // namespace pikorem
