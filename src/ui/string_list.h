// The found list and the result log: list views over a model that keeps the
// system's byte strings and shows new rows in batches, so that a list of a
// million paths stays fast and small while a run keeps adding to it.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

namespace pikorem::ui {

class StringListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Every row added so far, shown or not yet shown.
  std::size_t size() const { return rows_.size(); }
  const std::string& at(std::size_t index) const { return rows_.at(index); }

  void Clear();
  // Adds a row at the end; it appears in the view at the next Flush.
  void Append(std::string row) { rows_.push_back(std::move(row)); }
  // Shows the rows added since the last flush.
  void Flush();

  void set_item_height(int height) { item_height_ = height; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> rows_;
  std::size_t shown_ = 0;
  int item_height_ = 12;
};

// A list box: a list view over its own StringListModel.
class StringListBox : public QListView {
 public:
  StringListBox(const QString& name, int item_height, QWidget* parent);
  StringListModel& items() { return model_; }
  const StringListModel& items() const { return model_; }

 private:
  StringListModel model_;
};

}  // namespace pikorem::ui
