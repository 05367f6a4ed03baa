// Times one backup run in the program's own windows (offscreen unless a display
// is asked for) and the largest gap between two rounds of event handling during
// it, so the window's cost over the bare engine can be compared.
//
//   pikorem-window-bench SETTINGS_FILE [--search-only] [--screenshots MAIN_PNG PARA_PNG]
//
// SETTINGS_FILE is a host path; its Drives section, if any, maps the drives.
// --search-only runs the search phase alone (no copying, so no disk writes).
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
#include "support/file_services.h"
#include "ui/UnitMain.h"
#include "ui/UnitPara.h"
#include "ui/elided_label.h"
#include "ui/program.h"
#include "ui/string_list.h"
#include "ui/window_monitor.h"
#include "ui/window_support.h"

int main(int argc, char** argv) {
  bool search_only = false;
  const char* main_png = nullptr;
  const char* para_png = nullptr;
  bool usage_ok = argc >= 2;
  for (int i = 2; usage_ok && i < argc; ++i) {
    if (std::strcmp(argv[i], "--search-only") == 0) {
      search_only = true;
    } else if (std::strcmp(argv[i], "--screenshots") == 0 && i + 2 < argc) {
      main_png = argv[++i];
      para_png = argv[++i];
    } else {
      usage_ok = false;
    }
  }
  if (!usage_ok) {
    std::fprintf(stderr, "usage: %s SETTINGS_FILE [--search-only] [--screenshots MAIN PARA]\n",
                 argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM") && !main_png) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
  qint64 largest_gap_end = 0;
  QString status_after_gap;  // tells in which step of the run the gap was
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (last >= 0 && now - last > largest_gap) {
      largest_gap = now - last;
      largest_gap_end = now;
      status_after_gap = main.StatusPanel->text();
    }
    last = now;
  });

  qint64 run_ms = 0;
  QTimer::singleShot(0, [&] {
    clock.start();
    ticker.start();
    if (search_only) {
      main.Engine().Search();
      main.Monitor().Flush();
    } else {
      main.R2Click();
    }
    run_ms = clock.elapsed();
    ticker.stop();
    // The gap from the last tick to the run's end counts too.
    if (last >= 0 && run_ms - last > largest_gap) {
      largest_gap = run_ms - last;
      largest_gap_end = run_ms;
      status_after_gap = "(end of run)";
    }
    QApplication::quit();
  });
  app.exec();

  std::printf("window run: %lld ms\n", static_cast<long long>(run_ms));
  std::printf("largest event gap: %lld ms\n", static_cast<long long>(largest_gap));
  std::printf("  it ended at %lld ms, status then: %s\n", static_cast<long long>(largest_gap_end),
              status_after_gap.toUtf8().constData());
  std::printf("found: %zu  log lines: %zu  status: %s\n", main.ListBox1->items().size(),
              main.ListBox2->items().size(), main.StatusPanel->text().toUtf8().constData());

  if (main_png) {
    main.grab().save(QString::fromLocal8Bit(main_png));
    pikorem::TFormPara& para = program.FormPara();
    para.show();
    QApplication::processEvents();
    para.grab().save(QString::fromLocal8Bit(para_png));
    para.hide();
  }
  return 0;
}
