// The found list and the result log: list views over the rows the window's
// logic keeps (front::ListRows, the system's byte strings), shown by index and
// in batches, so that a list of a million paths stays fast and small while a
// run keeps adding to it. Rows are
// never elided: a list as wide as its widest row scrolls sideways, and every
// row carries its whole text (and, for a failed one, the reason) as a tooltip.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QSize>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "front/list_rows.h"
#include "front/widest_row.h"

namespace pikorem::ui {

class StringListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // The rows shown; none until set.
  void set_rows(const front::ListRows* rows);
  const front::ListRows* rows() const { return rows_; }
  // The first `count` rows of the source are shown: fewer than now (0, the
  // source was emptied) drops every row, more adds the new ones at the end.
  // True when rows were added.
  bool ShowRows(std::size_t count);
  std::size_t shown() const { return shown_; }
  // The text of a shown row.
  QString RowText(std::size_t row) const;
  bool IsFailed(std::size_t row) const { return rows_ && rows_->Failed(row); }

  // The shown row that takes the most room (in display columns); -1 when
  // nothing is shown. TakeWidestChanged tells once whether it changed.
  int widest_row() const { return static_cast<int>(widest_.row()); }
  bool TakeWidestChanged() { return std::exchange(widest_changed_, false); }
  // Whether a shown row failed (the rows leave room for the mark).
  bool any_failed() const { return any_failed_; }

  // The size of every row (the view's uniform size): the height of a line and
  // the width of the widest row.
  void set_row_size(QSize size) { row_size_ = size; }
  QSize row_size() const { return row_size_; }
  void set_failure_icon(const QIcon& icon);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const front::ListRows* rows_ = nullptr;
  std::size_t shown_ = 0;
  bool any_failed_ = false;
  front::WidestRow widest_;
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

  // Shows the first `count` rows of its source (StringListModel::ShowRows). A
  // list that follows its end keeps the newest row in view unless the user
  // has scrolled away from it.
  void ShowRows(std::size_t count);
  void set_follows_end(bool follows) { follows_end_ = follows; }

  // The height every row gets.
  int ItemHeight() const { return model_.row_size().height(); }

  // The current row, if any.
  std::optional<std::size_t> CurrentRow() const;
  // Makes `row` the current and only selected row and scrolls it into view.
  void SelectRow(std::size_t row);

  // The selected rows, in list order, one per line; a failed row's reason
  // after a tab.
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
