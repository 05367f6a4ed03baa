// The found list and the result log: list views over a model that keeps the
// system's byte strings and shows new rows in batches, so that a list of a
// million paths stays fast and small while a run keeps adding to it. Rows are
// never elided: a list as wide as its widest row scrolls sideways, and every
// row carries its whole text (and, for a failed one, the reason) as a tooltip.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QSize>
#include <functional>
#include <string>
#include <utility>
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
  // Marks the newest row as a failure with its reason; it is drawn with the
  // error mark. False when there is no row.
  bool MarkLastFailed(std::string reason);
  // The failed rows, in order, shown or not.
  const std::vector<std::size_t>& failed_rows() const { return failed_; }
  bool IsFailed(std::size_t row) const;
  // The reason of a failed row; empty when none was given.
  std::string ReasonOf(std::size_t row) const;

  // Shows the rows added since the last flush; true when there were any.
  bool Flush();
  // The shown row that takes the most room (in display columns); -1 when
  // nothing is shown. TakeWidestChanged tells once whether it changed.
  int widest_row() const { return widest_row_; }
  bool TakeWidestChanged() { return std::exchange(widest_changed_, false); }

  // The size of every row (the view's uniform size): the height of a line and
  // the width of the widest row.
  void set_row_size(QSize size) { row_size_ = size; }
  QSize row_size() const { return row_size_; }
  void set_failure_icon(const QIcon& icon);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> rows_;
  std::size_t shown_ = 0;
  std::vector<std::size_t> failed_;   // rows, ascending
  std::vector<std::string> reasons_;  // one per failed row
  int widest_row_ = -1;
  std::size_t widest_columns_ = 0;
  bool widest_changed_ = false;
  QSize row_size_{1, 12};
  QVariant failure_icon_;
};

// A list box: a list view over its own StringListModel. Rows are at least the
// documented item height, and as high as a line of the list's font where that
// font is taller. Several rows can be selected, copied (Ctrl+C, context menu)
// and, where the owner offers it, saved.
class StringListBox : public QListView {
 public:
  StringListBox(const QString& name, int item_height, QWidget* parent);
  StringListModel& items() { return model_; }
  const StringListModel& items() const { return model_; }

  // Shows the rows added since the last call. A list that follows its end
  // keeps the newest row in view unless the user has scrolled away from it.
  void Flush();
  void set_follows_end(bool follows) { follows_end_ = follows; }

  // The height every row gets.
  int ItemHeight() const { return model_.row_size().height(); }

  // Selects and shows the first failed row after the current one (from the
  // top when there is none, again from the top after the last); false when no
  // shown row failed.
  bool ShowNextFailure();

  // The selected rows, in list order, one per line.
  QString SelectedText() const;
  void CopySelection() const;

  // When set, the context menu offers "ログを保存…", which calls it.
  std::function<void()> on_save;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Sets the row size from the font and the widest row (measured again when it
  // changed or `remeasure`); lays the rows out anew when the size changed.
  void UpdateRowSize(bool remeasure = false);

  StringListModel model_;
  int documented_height_;
  int text_width_ = 0;  // the width of the widest row's text
  bool follows_end_ = false;
};

}  // namespace pikorem::ui
