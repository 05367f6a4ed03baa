#include "ui/window_support.h"

#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <exception>

namespace pikorem::ui {

QString FromSystem(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToSystem(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString ErrorText(const QString& message) {
  if (message.isEmpty() || message.back() <= QChar(u'.')) return message;
  return message + u'.';
}

static void MessageBoxDisplay(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kTitle), text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

ErrorDisplay& ErrorDisplayHook() {
  static ErrorDisplay hook = MessageBoxDisplay;
  return hook;
}

void ShowError(const QString& message) {
  const QString text = ErrorText(message);
  if (ErrorDisplayHook()) ErrorDisplayHook()(text);
}

void Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowError(FromSystem(e.what()));
  }
}

QFont WindowFont(const char* family, int pixels) {
  QFont font;
  QStringList families{QString::fromUtf8(family)};
  // The dialogs' family is proportional: its own stand-ins come first, or the
  // captions laid out for it would not fit.
  if (families.front() == QString::fromUtf8("ＭＳ Ｐゴシック")) {
    families << "MS PGothic"
             << "IPAPGothic";
  }
  families << "MS Gothic"
           << "IPAGothic"
           << "Noto Sans CJK JP";
  font.setFamilies(families);
  font.setPixelSize(pixels);
  return font;
}

QFont MainFont() { return WindowFont("ＭＳ ゴシック", 12); }
QFont DialogFont() { return WindowFont("ＭＳ Ｐゴシック", 12); }

static const char* const kOuterWidth = "pikoremOuterWidth";
static const char* const kOuterHeight = "pikoremOuterHeight";

void SetOuterSize(QWidget* window, int width, int height) {
  window->setProperty(kOuterWidth, width);
  window->setProperty(kOuterHeight, height);
  window->resize(width, height);
  FitOuterSize(window);
}

void FitOuterSize(QWidget* window) {
  const QVariant w = window->property(kOuterWidth);
  const QVariant h = window->property(kOuterHeight);
  if (!w.isValid() || !window->windowHandle()) return;
  const QMargins frame = window->windowHandle()->frameMargins();
  window->resize(w.toInt() - frame.left() - frame.right(),
                 h.toInt() - frame.top() - frame.bottom());
}

}  // namespace pikorem::ui
