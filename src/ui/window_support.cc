/*
 * Holds what the windows share: text conversion, error display, fonts, label placement and the
 * sizing of a window by its outer frame. An error travels from Guard to ShowError, which puts in
 * host paths and a final stop and passes the text to a replaceable display. The host paths and the
 * display are process-wide and have no lock, so callers must stay on one thread. SetOuterSize
 * attaches a helper object to the window, which resizes it again once the frame is known and then
 * removes itself.
 */
#include "ui/window_support.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "front/window_rules.h"

namespace pikorem::ui {

QString FromSystem(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// A character that the local encoding lacks does not survive, so the text may differ when it is
// read back with FromSystem.
std::string ToSystem(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Judges by the last UTF-16 unit alone; the empty case is tested first because back() needs a
// character.
QString ErrorText(const QString& message) {
  if (message.isEmpty() || !front::NeedsFinalStop(message.back().unicode())) return message;
  return message + u'.';
}

static void MessageBoxDisplay(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kTitle), text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// Gives out the hook by reference, so assigning to the result replaces the display. With an empty
// hook ShowError shows nothing.
ErrorDisplay& ErrorDisplayHook() {
  static ErrorDisplay hook = MessageBoxDisplay;
  return hook;
}

namespace {

std::vector<std::pair<QString, QString>>& HostPaths() {
  static std::vector<std::pair<QString, QString>> paths;
  return paths;
}

}  // namespace

void ShowAsHostPath(const std::string& system_path, const std::string& host_path) {
  // The old entry goes first, so a second call for the same path replaces it, and a call with an
  // empty or identical host path just removes it.
  ForgetHostPath(system_path);
  // An empty system path must not get into the list: replacing an empty string would insert the
  // host path between all characters of a message.
  if (system_path.empty() || host_path.empty() || system_path == host_path) return;
  HostPaths().emplace_back(FromSystem(system_path), FromSystem(host_path));
}

void ForgetHostPath(const std::string& system_path) {
  auto& paths = HostPaths();
  const QString path = FromSystem(system_path);
  paths.erase(std::remove_if(paths.begin(), paths.end(),
                             [&](const auto& pair) { return pair.first == path; }),
              paths.end());
}

QString WithHostPaths(const QString& message) {
  QString text = message;
  // Runs in the order of registration, and each replacement works on the result of the one before.
  for (const auto& [system_path, host_path] : HostPaths()) text.replace(system_path, host_path);
  return text;
}

void ShowError(const QString& message) {
  // The host paths go in before the final stop is judged, since a message that ends in a path gets
  // a different ending from the replacement.
  const QString text = ErrorText(WithHostPaths(message));
  if (ErrorDisplayHook()) ErrorDisplayHook()(text);
}

// Catches std::exception and what derives from it; anything else thrown passes through. An empty
// handler ends as an error message too, because calling it throws std::bad_function_call.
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
  const bool dialog = std::string_view(family) == front::forms::kDialogFontFamily;
  for (const char* each : front::forms::FontFamilies(dialog)) {
    // The requested family already leads the list, so it is left out of the fallbacks; the
    // comparison is by content, not by pointer.
    if (std::string_view(each) != family) families << QString::fromUtf8(each);
  }
  font.setFamilies(families);
  font.setPixelSize(pixels);
  return font;
}

QFont MainFont() { return WindowFont(front::forms::kMainFontFamily, front::forms::kFontPixels); }
QFont DialogFont() {
  return WindowFont(front::forms::kDialogFontFamily, front::forms::kFontPixels);
}

int LineHeight(const QFont& font, int documented) {
  return std::max(documented, QFontMetrics(font).height());
}

void EndLabelBy(QLabel* label, int right, int leftmost) {
  // The width must fit the current text before it is compared. A label at 150 with width 80 and a
  // right limit of 200 moves to 120; with a leftmost of 130 it stops there and runs past the limit
  // to 210.
  label->adjustSize();
  if (label->geometry().left() + label->width() <= right) return;
  label->move(std::max(leftmost, right - label->width()), label->y());
}

// Returns null for other languages and when the file cannot be loaded, so the caller must test the
// result. Installing a translator does not hand over ownership: it has to be kept alive while in
// use.
std::unique_ptr<QTranslator> QtTranslationFor(const QLocale& locale) {
  if (locale.language() != QLocale::Japanese) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  return translator;
}

namespace {

// Watches a window until its frame is known and gives it its outer size then.
// The window system says nothing when it learns the frame (on X11 it comes
// with the window manager's reparenting, often after the first paint), so the
// frame is looked at on the window's events and for a while after it shows.
class OuterSizeKeeper : public QObject {
 public:
  OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {
    // The class has no Q_OBJECT macro, so findChild cannot tell it from another QObject by type;
    // the name is what identifies it.
    setObjectName(kName);
    window->installEventFilter(this);
    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] {
      // The 61st tick stops the timer, after about three seconds at 50 ms each, and still tries
      // one last fit. Window events can bring about a fit after that.
      if (++polls_ > kMostPolls) poll_.stop();
      Fit();
    });
  }

  static constexpr const char* kName = "pikoremOuterSize";

  void Fit() {
    if (!FrameChanged()) return;
    const QMargins frame = Frame();
    // A maximized or full-screen window keeps its size. As nothing is recorded yet, the fit is
    // tried again when the window state changes.
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    // Recorded before the resize, whose own Resize event comes back through eventFilter and would
    // otherwise queue another fit.
    fitted_ = true;
    frame_ = frame;
    // An outer size of 400 by 300 with a frame of 4 at the left, right and bottom and 30 at the
    // top leaves 392 by 266 for the content.
    window_->resize(outer_.width() - frame.left() - frame.right(),
                    outer_.height() - frame.top() - frame.bottom());
    // Once a frame is known, later sizes are the user's.
    if (!frame.isNull()) {
      poll_.stop();
      if (place_) place_();
      // Deferred because Fit may be running from this object's own timer.
      deleteLater();
    }
  }

  void set_place(std::function<void()> place) { place_ = std::move(place); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        // Each time the window is shown, the watch starts again with its full number of polls.
        polls_ = 0;
        poll_.start();
        [[fallthrough]];
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
      case QEvent::WindowActivate:
      case QEvent::Paint:
        // Not in the middle of the event: the fit waits until it is done.
        if (FrameChanged() && !pending_) {
          // A burst of events queues a single fit. The timer call is bound to this object and
          // lapses if the keeper is deleted first.
          pending_ = true;
          QTimer::singleShot(0, this, [this] {
            pending_ = false;
            Fit();
          });
        }
        break;
      case QEvent::Hide:
        poll_.stop();
        break;
      default:
        break;
    }
    // The keeper just looks on: the window still gets the event.
    return false;
  }

 private:
  static constexpr int kMostPolls = 60;  // three seconds

  QMargins Frame() const {
    QWindow* handle = window_->windowHandle();
    // Before the native window exists there is no handle, and the empty margins count as a frame
    // not yet known.
    return handle ? handle->frameMargins() : QMargins();
  }
  bool FrameChanged() const { return !fitted_ || Frame() != frame_; }

  QWidget* window_;
  QSize outer_;
  QMargins frame_;
  bool fitted_ = false;
  bool pending_ = false;
  QTimer poll_;
  int polls_ = 0;
  std::function<void()> place_;
};

OuterSizeKeeper* KeeperOf(QWidget* window) {
  // Restricted to direct children, since a dialog that belongs to this window can have a keeper of
  // its own.
  return window->findChild<OuterSizeKeeper*>(OuterSizeKeeper::kName, Qt::FindDirectChildrenOnly);
}

}  // namespace

void SetOuterSize(QWidget* window, int width, int height) {
  // An earlier keeper is removed first, or two would resize the window to different sizes.
  ForgetOuterSize(window);
  (new OuterSizeKeeper(window, QSize(width, height)))->Fit();
}

void FitOuterSize(QWidget* window) {
  if (OuterSizeKeeper* keeper = KeeperOf(window)) keeper->Fit();
}

void PlaceAgainWithFrame(QWidget* window, std::function<void()> place) {
  // Without a keeper the callback is dropped, so a caller must not count on it once the frame has
  // been fitted. It runs in the middle of Fit and must not take the keeper away through
  // SetOuterSize or ForgetOuterSize.
  if (OuterSizeKeeper* keeper = KeeperOf(window)) keeper->set_place(std::move(place));
}

void ForgetOuterSize(QWidget* window) {
  // Taken away at once: a keeper only scheduled for deletion would still fit.
  while (OuterSizeKeeper* keeper = KeeperOf(window)) delete keeper;
}

}  // namespace pikorem::ui
