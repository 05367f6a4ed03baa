// A one-line text that is cut in the middle with "…" when it does not fit, so
// that a long path keeps its drive and its file name in view: the status bar's
// first panel.
#pragma once

#include <QFrame>
#include <QString>

namespace pikorem::ui {

class ElidedLabel : public QFrame {
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // The whole text.
  const QString& text() const { return text_; }
  void setText(const QString& text);
  // The text as it is drawn at the present width.
  QString ShownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The whole text as a tooltip, only while it is cut.
  void UpdateToolTip();

  QString text_;
};

}  // namespace pikorem::ui
