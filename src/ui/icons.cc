/*
 * Draws the program's icons with QPainter from shapes given in 32 x 32 coordinates. Each icon
 * function hands a drawing routine to Render, which runs it once per pixel size and collects the
 * results in one QIcon. The icon is kept in a function-local static, so it is drawn at the first
 * call and shared afterwards. That first call has to come after the application object exists,
 * since QPixmap needs it.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace pikorem::ui {

namespace {

// Every picture is drawn on a 32 x 32 grid and rendered at the sizes the
// toolbar and the buttons ask for.
using Drawing = std::function<void(QPainter&)>;

// Runs `draw` with a fresh painter for each size, so pens and brushes set by one pass do not carry
// over into the next.
QIcon Render(const Drawing& draw) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid to the pixmap: at size 16 the factor is 0.5, so a point at (26, 16)
    // lands on pixel position (13, 8).
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    // Painting has to end before the pixmap is handed on, as a pixmap should not be copied while a
    // painter is active on it.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The width is in grid units and scales with the picture: the default 1.5 becomes 0.75 pixels at
// size 16 and 2.25 at size 48.
QPen Outline(const QColor& color, qreal width = 1.5) {
  QPen pen(color, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// Draws the back with its tab first and the lighter front over it. The offsets 3, 6 and 9 are
// fixed while the tab's width follows `r`, so `r` has to be clearly higher than 9 units.
void DrawFolder(QPainter& p, const QRectF& r) {
  p.setPen(Outline(QColor(0xB0, 0x7A, 0x10)));
  p.setBrush(QColor(0xF6, 0xC3, 0x44));
  p.drawPolygon(QPolygonF({{r.left(), r.top() + 3},
                           {r.left() + r.width() * 0.38, r.top() + 3},
                           {r.left() + r.width() * 0.48, r.top() + 6},
                           {r.right(), r.top() + 6},
                           {r.right(), r.bottom()},
                           {r.left(), r.bottom()}}));
  p.setBrush(QColor(0xFB, 0xD8, 0x6E));
  p.drawRect(QRectF(r.left(), r.top() + 9, r.width(), r.height() - 9));
}

// The stroke's width is left to the caller; 3.5 units still give 1.75 pixels at size 16.
void DrawCheck(QPainter& p, const QColor& color, qreal width) {
  p.setPen(Outline(color, width));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{7, 17}, {13, 23}, {25, 9}}));
}

// packaging/pikorem.svg is the same picture for the desktop.
void DrawProgramIcon(QPainter& p) {
  // The folder goes first, because the arrow is painted on top of it.
  DrawFolder(p, QRectF(2, 4, 28, 24));
  // A copy arrow into the folder.
  p.setPen(Outline(QColor(0x1D, 0x4E, 0x89), 1.2));
  p.setBrush(QColor(0x2E, 0x7D, 0xD1));
  p.drawPolygon(QPolygonF({{13, 11}, {19, 11}, {19, 17}, {23, 17}, {16, 25}, {9, 17}, {13, 17}}));
}

}  // namespace

QIcon ProgramIcon() {
  static const QIcon icon = Render(DrawProgramIcon);
  return icon;
}

// Draws straight into an image of exactly the size asked for, without Render's fixed sizes and
// without a cache. The size has to be positive, as a painter cannot work on an empty image.
QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  DrawProgramIcon(p);
  p.end();
  return image;
}

QIcon StartIcon() {
  static const QIcon icon = Render([](QPainter& p) {
    p.setPen(Outline(QColor(0x1E, 0x7A, 0x2E)));
    p.setBrush(QColor(0x3C, 0xB3, 0x4A));
    p.drawPolygon(QPolygonF({{9, 5}, {26, 16}, {9, 27}}));
  });
  return icon;
}

QIcon ParamsIcon() {
  static const QIcon icon = Render([](QPainter& p) {
    // Three sliders.
    const qreal knobs[] = {19, 10, 22};
    for (int i = 0; i < 3; ++i) {
      // The tracks lie at y = 8, 16 and 24.
      const qreal y = 8 + i * 8;
      p.setPen(Outline(QColor(0x55, 0x5F, 0x6B), 2));
      p.drawLine(QPointF(5, y), QPointF(27, y));
      p.setPen(Outline(QColor(0x1D, 0x4E, 0x89), 1.2));
      // The knob is painted after its track and so covers the line beneath it.
      p.setBrush(QColor(0x2E, 0x7D, 0xD1));
      p.drawEllipse(QPointF(knobs[i], y), 3.2, 3.2);
    }
  });
  return icon;
}

QIcon StopIcon() {
  static const QIcon icon = Render([](QPainter& p) {
    p.setPen(Outline(QColor(0x9E, 0x1C, 0x1C)));
    p.setBrush(QColor(0xD9, 0x3B, 0x3B));
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 3, 3);
  });
  return icon;
}

QIcon FolderIcon() {
  static const QIcon icon = Render([](QPainter& p) { DrawFolder(p, QRectF(3, 5, 26, 22)); });
  return icon;
}

QIcon OpenFolderIcon() {
  static const QIcon icon = Render([](QPainter& p) {
    // The folder's back, and its front tilted open.
    const QRectF r(3, 5, 26, 22);
    p.setPen(Outline(QColor(0xB0, 0x7A, 0x10)));
    p.setBrush(QColor(0xF6, 0xC3, 0x44));
    // The back stops 2 units short of the right edge, leaving room for the front, which leans 1
    // unit beyond it.
    p.drawPolygon(QPolygonF({{r.left(), r.top() + 3},
                             {r.left() + r.width() * 0.38, r.top() + 3},
                             {r.left() + r.width() * 0.48, r.top() + 6},
                             {r.right() - 2, r.top() + 6},
                             {r.right() - 2, r.top() + 10},
                             {r.left(), r.bottom()}}));
    p.setBrush(QColor(0xFB, 0xD8, 0x6E));
    // The front's top edge is shifted to the right of its bottom edge, and this slant makes the
    // folder look open.
    p.drawPolygon(QPolygonF({{r.left() + 5, r.top() + 10},
                             {r.right() + 1, r.top() + 10},
                             {r.right() - 4, r.bottom()},
                             {r.left(), r.bottom()}}));
  });
  return icon;
}

QIcon ListIcon() {
  static const QIcon icon = Render([](QPainter& p) {
    p.setPen(Outline(QColor(0x55, 0x5F, 0x6B)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 20, 26));
    p.setPen(Outline(QColor(0x2E, 0x7D, 0xD1), 2));
    // Draws three text lines, at y = 9, 14 and 19; the next step, 24, is past the limit.
    for (int y = 9; y <= 23; y += 5) p.drawLine(QPointF(10, y), QPointF(22, y));
  });
  return icon;
}

QIcon SaveIcon() {
  static const QIcon icon = Render([](QPainter& p) {
    p.setPen(Outline(QColor(0x1D, 0x4E, 0x89)));
    p.setBrush(QColor(0x2E, 0x7D, 0xD1));
    // The step from (24, 4) to (28, 8) is the disk's cut corner; the two white areas are its
    // shutter and its label.
    p.drawPolygon(QPolygonF({{4, 4}, {24, 4}, {28, 8}, {28, 28}, {4, 28}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 13, 8));
    p.drawRect(QRectF(8, 17, 16, 11));
  });
  return icon;
}

QIcon CloseIcon() {
  static const QIcon icon = Render([](QPainter& p) {
    // An open door.
    p.setPen(Outline(QColor(0x55, 0x5F, 0x6B)));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(QRectF(6, 4, 18, 24));
    p.setBrush(QColor(0x9C, 0x6B, 0x3A));
    // The door leaf shares the frame's left edge and reaches 2 units below it, which makes it
    // appear to swing forward.
    p.drawPolygon(QPolygonF({{6, 4}, {17, 7}, {17, 30}, {6, 28}}));
    p.setBrush(QColor(0xF6, 0xC3, 0x44));
    p.drawEllipse(QPointF(14.5, 18), 1.2, 1.2);
  });
  return icon;
}

QIcon OkIcon() {
  static const QIcon icon =
      Render([](QPainter& p) { DrawCheck(p, QColor(0x2E, 0x9B, 0x3C), 3.5); });
  return icon;
}

}  // namespace pikorem::ui
