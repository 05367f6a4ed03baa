/*
 * Draws one line of text, shortened to the width at hand. Painting and the tooltip check both go
 * through ShownText(), so they agree on whether the text is cut. The tooltip is worked out again
 * when the text or the size changes.
 */
#include "ui/elided_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

namespace pikorem::ui {

ElidedLabel::ElidedLabel(QWidget* parent, Qt::Alignment alignment, Qt::TextElideMode mode)
    : QFrame(parent), alignment_(alignment), mode_(mode) {
  // Ignored makes a layout disregard the hinted width, so the text's length has no influence on
  // it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  UpdateToolTip();
  update();
}

QString ElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text_, mode_, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return QSize(metrics.horizontalAdvance(text_), metrics.height()) +
         QSize(2 * frameWidth(), 2 * frameWidth());
}

// Zero width lets the label shrink freely, while the height still holds one line and the frame.
QSize ElidedLabel::minimumSizeHint() const {
  return QSize(0, fontMetrics().height() + 2 * frameWidth());
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), alignment_ | Qt::AlignVCenter, ShownText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  UpdateToolTip();
}

void ElidedLabel::UpdateToolTip() { setToolTip(ShownText() == text_ ? QString() : text_); }

}  // namespace pikorem::ui
