// What every window of the program shares: the default error display with its
// guard around handlers, the text conversion at the toolkit's edge, the window
// fonts and the placement rules of the forms.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace pikorem::ui {

// The application's title, also the caption of the error display.
inline constexpr const char* kTitle = "ピコレム";

// Core strings are in the system code page; the toolkit speaks Unicode.
QString FromSystem(const std::string& text);
std::string ToSystem(const QString& text);

// The text the error display shows: the message followed by "." unless it is
// empty or already ends in "." or a character that sorts below it.
QString ErrorText(const QString& message);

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

// Sizes a window so that its frame, where the platform draws one, measures
// `width` x `height`; applied again once the frame is known (FitOuterSize).
void SetOuterSize(QWidget* window, int width, int height);
void FitOuterSize(QWidget* window);

}  // namespace pikorem::ui
