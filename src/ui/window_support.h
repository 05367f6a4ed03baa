// What every window of the program shares: the default error display with its
// guard around handlers, the text conversion at the toolkit's edge, the window
// fonts and the placement rules of the forms.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "front/forms.h"

class QLabel;
class QLocale;
class QTranslator;
class QWidget;

namespace pikorem::ui {

// The application's title, also the caption of the error display.
inline constexpr const char* kTitle = front::forms::kTitle;

// Core strings are in the system code page; the toolkit speaks Unicode.
QString FromSystem(const std::string& text);
std::string ToSystem(const QString& text);

// A place of the forms' description as the toolkit takes it.
inline QRect RectOf(const front::forms::Place& place) {
  return QRect(place.left, place.top, place.width, place.height);
}

// The text the error display shows: the message followed by "." unless it is
// empty or already ends in "." or a character that sorts below it.
QString ErrorText(const QString& message);

// The error display names `system_path` as `host_path`: a file that the
// program found on the host (its settings file) is named as the host names it,
// not by the drive form it has inside the program. Forget undoes it.
void ShowAsHostPath(const std::string& system_path, const std::string& host_path);
void ForgetHostPath(const std::string& system_path);
// `message` with the paths above in their host form.
QString WithHostPaths(const QString& message);

// Shows an error text to the user. Replaceable so tests can watch it; the
// default is an application-modal message box with the error icon.
using ErrorDisplay = std::function<void(const QString& text)>;
ErrorDisplay& ErrorDisplayHook();
void ShowError(const QString& message);

// Runs one event handler; an error escaping it goes to the error display and
// the message loop goes on.
void Guard(const std::function<void()>& handler);

// A window font: the documented family first, then the Japanese families found
// on other systems, `pixels` high.
QFont WindowFont(const char* family, int pixels);
// "ＭＳ ゴシック" (main window) and "ＭＳ Ｐゴシック" (dialogs).
QFont MainFont();
QFont DialogFont();

// The height of a row or a one-line label: the documented height, or a line of
// `font` where that is taller (the Linux Japanese fonts are).
int LineHeight(const QFont& font, int documented);

// Moves a label left, where its text is wider than the documented font's, so
// that it ends at `right` (exclusive) at the latest, but not left of `leftmost`.
void EndLabelBy(QLabel* label, int right, int leftmost);

// Qt's own translation of its standard dialogs (file dialogs, message box
// buttons) when `locale` is Japanese and the translation is installed; null
// otherwise. The caller installs it.
std::unique_ptr<QTranslator> QtTranslationFor(const QLocale& locale);

// Sizes a window so that its frame, where the platform draws one, measures
// `width` x `height`. A window manager tells the frame only after the window
// is shown, so the size is applied again once the frame is known (and not
// after that: the user's own size counts then). FitOuterSize applies it now;
// ForgetOuterSize leaves the window the size it has (a remembered geometry).
void SetOuterSize(QWidget* window, int width, int height);
void FitOuterSize(QWidget* window);
void ForgetOuterSize(QWidget* window);
// Runs `place` again once the frame is known and the outer size applied: a
// window centred before its frame was known is centred anew.
void PlaceAgainWithFrame(QWidget* window, std::function<void()> place);

}  // namespace pikorem::ui
