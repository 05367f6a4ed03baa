#include "ui/string_list.h"

#include <QSize>

#include "ui/window_support.h"

namespace pikorem::ui {

void StringListModel::Clear() {
  beginResetModel();
  rows_.clear();
  rows_.shrink_to_fit();
  shown_ = 0;
  endResetModel();
}

void StringListModel::Flush() {
  if (shown_ == rows_.size()) return;
  beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(rows_.size() - 1));
  shown_ = rows_.size();
  endInsertRows();
}

int StringListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_);
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_) return {};
  switch (role) {
    case Qt::DisplayRole:
      return FromSystem(rows_[static_cast<std::size_t>(index.row())]);
    case Qt::SizeHintRole:
      return QSize(1, item_height_);
    default:
      return {};
  }
}

StringListBox::StringListBox(const QString& name, int item_height, QWidget* parent)
    : QListView(parent), model_(this) {
  setObjectName(name);
  model_.set_item_height(item_height);
  setModel(&model_);
  // Uniform rows let the view lay out a million rows without asking each one.
  setUniformItemSizes(true);
  setLayoutMode(QListView::Batched);
  setBatchSize(2000);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

}  // namespace pikorem::ui
