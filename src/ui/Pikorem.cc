// The program entry: the application titled "ピコレム", its four windows and the
// message loop, which runs until the main window is closed.
#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <string>

#include "front/auto_run.h"
#include "params/params.h"
#include "support/file_services.h"
#include "ui/UnitMain.h"
#include "ui/icons.h"
#include "ui/program.h"
#include "ui/window_support.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(pikorem::ui::kTitle));
  QApplication::setWindowIcon(pikorem::ui::ProgramIcon());
  // The standard dialogs (folder picker, save dialog) in Japanese on a Japanese desktop.
  const std::unique_ptr<QTranslator> qt_texts = pikorem::ui::QtTranslationFor(QLocale());
  if (qt_texts) QApplication::installTranslator(qt_texts.get());
  // The installed desktop entry (pikorem.desktop), for its icon under Wayland.
  QApplication::setDesktopFileName("pikorem");

  std::unique_ptr<pikorem::FileServices> fs = pikorem::NewFileServices();
  std::string settings = pikorem::SettingsFilePath(*fs);
  pikorem::ui::Guard([&] { settings = pikorem::ApplySettingsFile(*fs, settings); });

  // --auto (the system's schedule): nothing opens unless a run is due.
  const bool automatic = QApplication::arguments().contains("--auto");
  if (automatic) {
    const pikorem::front::AutoStart start = pikorem::front::AskAutoStart(*fs, settings);
    if (!start.open) {
      if (!start.why.empty()) std::fprintf(stderr, "Pikorem: %s\n", start.why.c_str());
      return start.exit_status;
    }
  }

  pikorem::ui::Program program(*fs, settings);
  if (automatic) program.FormMain().set_automatic();
  program.FormMain().show();
  if (automatic) {
    QTimer::singleShot(0, &program.FormMain(), [&program] { program.FormMain().AutoRun(); });
  }
  return app.exec();
}
