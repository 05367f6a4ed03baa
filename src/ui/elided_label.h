// A one-line text that is cut with "…" when it does not fit, the whole text
// then its tooltip; it never asks for more width than it has, so a long text
// never widens its window. The status bar's first panel (cut in the middle, so
// that a long path keeps its drive and its file name in view) and the
// extension display (centred, cut at the end).
#pragma once

#include <QFrame>
#include <QString>

namespace pikorem::ui {

class ElidedLabel : public QFrame {
 public:
  explicit ElidedLabel(QWidget* parent = nullptr, Qt::Alignment alignment = Qt::AlignLeft,
                       Qt::TextElideMode mode = Qt::ElideMiddle);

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
  Qt::Alignment alignment_;
  Qt::TextElideMode mode_;
};

}  // namespace pikorem::ui
