/*
 * Shows a list of runs above a read-only log view and keeps the two in step. The constructor lends
 * the list box the rows held by runs_, and the destructor takes them back. Showing the window
 * reloads the rows, selects the first and fills the log; when the current row moves later, the
 * selection model's signal leads to the same handler, ListRunsClick.
 */
#include "ui/UnitHistory.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "front/forms.h"
#include "front/history_list.h"
#include "ui/string_list.h"
#include "ui/window_support.h"

namespace pikorem {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 520;

}  // namespace

TFormHistory::TFormHistory(FileServices& fs, const std::string& settings_file, QWidget* parent)
    : ui::DialogBase(parent, Placement::kOverParent),
      runs_(std::make_unique<front::HistoryList>(fs, settings_file)) {
  setObjectName("FormHistory");
  const front::forms::Dialog& form = front::forms::HistoryDialog();
  setWindowTitle(QString::fromUtf8(form.caption));
  resize(kWidth, kHeight);
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QString::fromUtf8(form["Label1"].text), this);
  Label1->setObjectName("Label1");
  ListRuns = new ui::StringListBox("ListRuns", front::forms::kHistoryRowHeight, this);
  ListRuns->items().set_rows(runs_.get());
  Label2 = new QLabel(QString::fromUtf8(form["Label2"].text), this);
  Label2->setObjectName("Label2");
  MemoLog = new QPlainTextEdit(this);
  MemoLog->setObjectName("MemoLog");
  MemoLog->setReadOnly(true);
  MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  CloseBtn = new QPushButton(QString::fromUtf8(form["CloseBtn"].text), this);
  CloseBtn->setObjectName("CloseBtn");
  layout->addWidget(Label1);
  // The list and the log share the height left by the labels and the button row 1 to 2: of 300
  // pixels, 100 and 200, as far as their minimum sizes allow.
  layout->addWidget(ListRuns, 1);
  layout->addWidget(Label2);
  layout->addWidget(MemoLog, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CloseBtn);
  layout->addLayout(buttons);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(ListRuns->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ui::Guard([this] { ListRunsClick(); }); });
}

// runs_ is destroyed before the base class deletes the child widgets, so the list box must let go
// of the rows while both still exist.
TFormHistory::~TFormHistory() { ListRuns->items().set_rows(nullptr); }

void TFormHistory::showEvent(QShowEvent* event) {
  ui::DialogBase::showEvent(event);
  ui::Guard([this] { FormShow(); });
}

void TFormHistory::FormShow() {
  runs_->Load();
  ListRuns->ShowRows(runs_->size());
  if (runs_->size() > 0) {
    ListRuns->SelectRow(0);
    // Called directly because the selection model reports nothing when row 0 was already current,
    // while the reloaded run may have another log.
    ListRunsClick();
  } else {
    MemoLog->setPlainText(ui::FromSystem(runs_->NoRunText()));
  }
}

void TFormHistory::ListRunsClick() {
  const std::optional<std::size_t> row = ListRuns->CurrentRow();
  // With 3 runs, rows 0 to 2 pass; no current row, or row 3, leaves the log text as it is.
  if (!row || *row >= runs_->size()) return;
  MemoLog->setPlainText(ui::FromSystem(runs_->LogOf(*row)));
}

}  // namespace pikorem
