// Times one backup run in the program's own windows (offscreen unless a display
// is asked for) and the largest gap between two rounds of event handling during
// it, so the window's cost over the bare engine can be compared.
//
//   pikorem-window-bench SETTINGS_FILE [--screenshots MAIN_PNG PARA_PNG]
//
// SETTINGS_FILE is a host path; its Drives section, if any, maps the drives.
// With --screenshots the windows are also saved as pictures after the run.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backup_engine.h"
#include "params/UnitPara.h"
#include "support/file_services.h"
#include "ui/UnitMain.h"
#include "ui/program.h"
#include "ui/string_list.h"
#include "ui/window_support.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 5 && std::strcmp(argv[2], "--screenshots") == 0)) {
    std::fprintf(stderr, "usage: %s SETTINGS_FILE [--screenshots MAIN_PNG PARA_PNG]\n", argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM") && argc == 2) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(pikorem::ui::kTitle));

  auto fs = pikorem::NewFileServices();
  const std::string settings = fs->FromNativePath(argv[1]);
  if (settings.empty()) {
    std::fprintf(stderr, "no drive path for %s\n", argv[1]);
    return 2;
  }
  fs->ApplySettings(settings);
  pikorem::ui::Program program(*fs, settings);
  pikorem::TFormMain& main = program.FormMain();
  main.show();

  // A timer that should fire every 10 ms; the gaps between its firings show how
  // long the window went without handling events.
  QElapsedTimer clock;
  qint64 last = -1;
  qint64 largest_gap = 0;
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (last >= 0) largest_gap = std::max(largest_gap, now - last);
    last = now;
  });

  qint64 run_ms = 0;
  QTimer::singleShot(0, [&] {
    clock.start();
    ticker.start();
    main.R2Click();
    run_ms = clock.elapsed();
    ticker.stop();
    // The gap from the last tick to the run's end counts too.
    if (last >= 0) largest_gap = std::max(largest_gap, run_ms - last);
    QApplication::quit();
  });
  app.exec();

  std::printf("window run: %lld ms\n", static_cast<long long>(run_ms));
  std::printf("largest event gap: %lld ms\n", static_cast<long long>(largest_gap));
  std::printf("found: %zu  log lines: %zu  status: %s\n", main.ListBox1->items().size(),
              main.ListBox2->items().size(), main.StatusPanel->text().toUtf8().constData());

  if (argc == 5) {
    main.grab().save(QString::fromLocal8Bit(argv[3]));
    pikorem::TFormPara& para = program.FormPara();
    para.show();
    QApplication::processEvents();
    para.grab().save(QString::fromLocal8Bit(argv[4]));
    para.hide();
  }
  return 0;
}
