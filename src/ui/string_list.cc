/*
 * Presents a growing list of byte strings through Qt's list view without copying the rows: the
 * model keeps a count and a few facts about the rows shown, and reads a row's text from its source
 * when the view asks. StringListBox::ShowRows hands a new count to the model, then has
 * UpdateRowSize turn the widest row and the failure flag into one size for all rows, which goes
 * back into the model as the size hint. A source must therefore be set before a count has any
 * effect, and must go on holding the rows shown.
 */
#include "ui/string_list.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <string_view>
#include <vector>

#include "front/forms.h"
#include "front/log_text.h"
#include "front/window_rules.h"
#include "ui/window_support.h"

namespace pikorem::ui {

namespace {

const QColor kFailedText(0xC0, 0x00, 0x00);

}  // namespace

// The old rows are dropped while the old source is still in place, so the view never asks the new
// source for rows counted against the old one. The pointer is borrowed, and nothing of the new
// source shows until the next ShowRows.
void StringListModel::set_rows(const front::ListRows* rows) {
  ShowRows(0);
  rows_ = rows;
}

void StringListModel::set_failure_icon(const QIcon& icon) { failure_icon_ = icon; }

// Needs a source and a row that it holds; neither is checked here. The length is passed along
// because a string_view need not end in a null byte.
QString StringListModel::RowText(std::size_t row) const {
  const std::string_view text = rows_->Row(row);
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// A smaller count starts again from nothing: going from 10 rows to 4 resets to 0, then adds rows 0
// to 3 and returns true, while going from 10 to 0 returns false.
bool StringListModel::ShowRows(std::size_t count) {
  if (!rows_) count = 0;
  if (count < shown_) {
    beginResetModel();
    shown_ = 0;
    any_failed_ = false;
    widest_.Reset();
    widest_changed_ = true;
    endResetModel();
  }
  // Past this point the count is above shown_, so there is at least one row to insert, and the
  // source is set, since a missing one forces the count to 0.
  if (count == shown_) return false;
  if (widest_.Add(*rows_, shown_, count)) widest_changed_ = true;
  // Looks at the new rows alone and stops at the first failure; once set, the flag holds until the
  // next reset.
  for (std::size_t i = shown_; i < count && !any_failed_; ++i) any_failed_ = rows_->Failed(i);
  // Qt wants the last index inclusive: with 3 rows shown and a count of 5, rows 3 to 4 are
  // announced. The count changes between the begin and end calls so that rowCount agrees with what
  // the view has been told.
  beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(count - 1));
  shown_ = count;
  endInsertRows();
  return true;
}

int StringListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row, and rows of a flat list have no children.
  return parent.isValid() ? 0 : static_cast<int>(shown_);
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  // Rows that the source already holds but that have not been shown yet are refused too.
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return RowText(row);
    case Qt::ToolTipRole: {
      const std::string tip = front::RowTip(*rows_, row, "\n");
      return QString::fromLocal8Bit(tip.data(), static_cast<qsizetype>(tip.size()));
    }
    case Qt::SizeHintRole:
      return row_size_;
    case Qt::DecorationRole:
      return IsFailed(row) ? failure_icon_ : QVariant();
    case Qt::ForegroundRole:
      return IsFailed(row) ? QVariant(kFailedText) : QVariant();
    default:
      return {};
  }
}

// The model is a member and also a QObject child of the list. That works because members are
// destroyed before the QObject base deletes its children, and the model leaves its parent as it
// goes.
StringListBox::StringListBox(const QString& name, int item_height, QWidget* parent)
    : QListView(parent), model_(this), documented_height_(item_height) {
  setObjectName(name);
  model_.set_failure_icon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
  setModel(&model_);
  // Uniform rows let the view lay out a million rows without asking each one.
  // One pass: a batched layout starts again with every batch of new rows, and
  // during a long run it would never get as far as showing any.
  setUniformItemSizes(true);
  setLayoutMode(QListView::SinglePass);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  UpdateRowSize();
}

// Measures in pixels just the one row the model found widest in display columns, so the cost does
// not grow with the list. A documented height of 12 with a font 15 high gives rows of 15 and a
// mark of 14.
void StringListBox::UpdateRowSize(bool remeasure) {
  const QFontMetrics metrics(font());
  const int height = std::max(documented_height_, metrics.height());
  setIconSize(QSize(height - 1, height - 1));
  // TakeWidestChanged stands first so that its flag is used up even when remeasure is set; the
  // other way round, the next call would measure again for nothing.
  if (model_.TakeWidestChanged() || remeasure) {
    const int widest = model_.widest_row();
    text_width_ = widest < 0
                      ? 0
                      : metrics.horizontalAdvance(model_.RowText(static_cast<std::size_t>(widest)));
  }
  // The text, the item's margins and, in a list with failures, their mark.
  int width =
      text_width_ + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  // Worked through: a text of 200 and a focus margin of 2 give 200 + 2 * 3 = 206; with a mark 14
  // wide the row becomes 206 + 14 + 4 = 224.
  if (model_.any_failed()) width += iconSize().width() + 4;
  const QSize size(std::max(1, width), height);
  // An unchanged size ends here, which spares the view a new layout for most batches of a long
  // run.
  if (size == model_.row_size()) return;
  model_.set_row_size(size);
  scheduleDelayedItemsLayout();
}

void StringListBox::ShowRows(std::size_t count) {
  const QScrollBar* bar = verticalScrollBar();
  // Read before the rows are added, because they can raise the maximum and make a list that was at
  // its end look scrolled away. An empty list counts as being at its end.
  const bool at_end = bar->value() >= bar->maximum();
  const bool emptied = count < model_.shown();
  if (!model_.ShowRows(count)) {
    // Dropping to 0 rows adds none, but the width of the old widest row still has to go.
    if (emptied) UpdateRowSize();
    return;
  }
  UpdateRowSize();
  if (follows_end_ && at_end) scrollToBottom();
}

std::optional<std::size_t> StringListBox::CurrentRow() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return std::nullopt;
  return static_cast<std::size_t>(current.row());
}

void StringListBox::SelectRow(std::size_t row) {
  const QModelIndex index = model_.index(static_cast<int>(row));
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString StringListBox::SelectedText() const {
  if (!model_.rows()) return {};
  std::vector<std::size_t> rows;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      rows.push_back(static_cast<std::size_t>(row));
    }
  }
  // Ranges come in the order the selection was made: rows 7 and 8 followed by row 2 arrive as 7,
  // 8, 2 and are put back into list order, each row once.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return FromSystem(front::RowsText(*model_.rows(), rows, "\n"));
}

void StringListBox::CopySelection() const {
  const QString text = SelectedText();
  // With nothing selected the clipboard keeps what it had.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void StringListBox::keyPressEvent(QKeyEvent* event) {
  // Taken before the base class sees it, since Qt's own copy takes the current item alone and not
  // the whole selection.
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void StringListBox::contextMenuEvent(QContextMenuEvent* event) {
  using front::forms::Command;
  QMenu menu(this);
  for (const front::forms::Entry& entry : front::forms::ListMenu(static_cast<bool>(on_save))) {
    if (entry.separator()) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromUtf8(entry.caption));
    switch (entry.command) {
      case Command::kCopy:
        action->setShortcut(QKeySequence::Copy);
        action->setEnabled(selectionModel()->hasSelection());
        connect(action, &QAction::triggered, this, [this] { CopySelection(); });
        break;
      case Command::kSelectAll:
        action->setShortcut(QKeySequence::SelectAll);
        action->setEnabled(model_.rowCount() > 0);
        connect(action, &QAction::triggered, this, [this] { selectAll(); });
        break;
      case Command::kSaveLog:
        // Guard shows an exception from the owner's handler as an error message instead of letting
        // it escape into Qt's event handling.
        connect(action, &QAction::triggered, this, [this] { Guard(on_save); });
        break;
      default:
        break;
    }
  }
  menu.exec(event->globalPos());
}

void StringListBox::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  // The widest row may be the same as before, but its width in pixels is not, so the measurement
  // is forced.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    UpdateRowSize(true);
  }
}

}  // namespace pikorem::ui
