// Times one backup run in the program's own windows (offscreen unless a display
// is asked for) and the largest gap between two rounds of event handling during
// it, so the window's cost over the bare engine can be compared. It also
// samples whether the lists show rows while the run adds to them.
//
//   pikorem-window-bench SETTINGS_FILE [--search-only] [--during LINES PNG]
//                        [--after PNG] [--parameters PNG] [--schedule PNG] [--space PNG]
//                        [--frames]
//
// SETTINGS_FILE is a host path; its Drives section, if any, maps the drives.
// --search-only runs the search phase alone (no copying, so no disk writes).
// --during saves a picture of the main window once the result log has LINES
// lines; --after one when the run is over (with the first failed line in
// view); --parameters one of the parameters dialog; --schedule one of the
// スケジュール dialog; --space one of the main window with the question about
// a destination short of room in front of it (answered いいえ). --frames runs nothing: it shows
// each window on the display (under its window manager) and prints its outer and inner size.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/backup_engine.h"
#include "front/run_binding.h"
#include "support/file_services.h"
#include "ui/UnitMain.h"
#include "ui/UnitPara.h"
#include "ui/UnitSchedule.h"
#include "ui/UnitSource.h"
#include "ui/UnitVersion.h"
#include "ui/elided_label.h"
#include "ui/program.h"
#include "ui/string_list.h"
#include "ui/window_support.h"

namespace {

QString ListTop(pikorem::ui::StringListBox* list) {
  const QModelIndex top = list->indexAt(QPoint(2, 2));
  return top.isValid() ? top.data().toString() : QString();
}

void Save(QWidget* window, const char* png) {
  if (!window->grab().save(QString::fromLocal8Bit(png))) {
    std::fprintf(stderr, "cannot save %s\n", png);
  }
}

// A picture of a dialog, shown for it and hidden again.
void SaveShown(QWidget* dialog, const char* png) {
  dialog->show();
  QApplication::processEvents();
  Save(dialog, png);
  dialog->hide();
}

// Shows `window` and waits until the window manager has framed it.
void PrintFrame(QWidget* window) {
  window->show();
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 1500) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  std::printf("%-12s outer %dx%d at %d,%d  inner %dx%d\n",
              window->objectName().toUtf8().constData(), outer.width(), outer.height(), outer.x(),
              outer.y(), inner.width(), inner.height());
  window->hide();
}

}  // namespace

int main(int argc, char** argv) {
  bool search_only = false;
  bool frames = false;
  long during_lines = 0;
  const char* during_png = nullptr;
  const char* after_png = nullptr;
  const char* para_png = nullptr;
  const char* schedule_png = nullptr;
  const char* space_png = nullptr;
  bool usage_ok = argc >= 2;
  for (int i = 2; usage_ok && i < argc; ++i) {
    if (std::strcmp(argv[i], "--search-only") == 0) {
      search_only = true;
    } else if (std::strcmp(argv[i], "--frames") == 0) {
      frames = true;
    } else if (std::strcmp(argv[i], "--during") == 0 && i + 2 < argc) {
      during_lines = std::atol(argv[++i]);
      during_png = argv[++i];
    } else if (std::strcmp(argv[i], "--after") == 0 && i + 1 < argc) {
      after_png = argv[++i];
    } else if (std::strcmp(argv[i], "--parameters") == 0 && i + 1 < argc) {
      para_png = argv[++i];
    } else if (std::strcmp(argv[i], "--schedule") == 0 && i + 1 < argc) {
      schedule_png = argv[++i];
    } else if (std::strcmp(argv[i], "--space") == 0 && i + 1 < argc) {
      space_png = argv[++i];
    } else {
      usage_ok = false;
    }
  }
  if (!usage_ok) {
    std::fprintf(stderr,
                 "usage: %s SETTINGS_FILE [--search-only] [--during LINES PNG] [--after PNG]"
                 " [--parameters PNG] [--schedule PNG] [--space PNG] [--frames]\n",
                 argv[0]);
    return 2;
  }
  const bool on_display =
      frames || during_png || after_png || para_png || schedule_png || space_png;
  if (!std::getenv("QT_QPA_PLATFORM") && !on_display) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(pikorem::ui::kTitle));
  const std::unique_ptr<QTranslator> qt_texts = pikorem::ui::QtTranslationFor(QLocale());
  if (qt_texts) QApplication::installTranslator(qt_texts.get());

  auto fs = pikorem::NewFileServices();
  const std::string settings = fs->FromNativePath(argv[1]);
  if (settings.empty()) {
    std::fprintf(stderr, "no drive path for %s\n", argv[1]);
    return 2;
  }
  fs->ApplySettings(settings);
  pikorem::ui::Program program(*fs, settings);
  pikorem::TFormMain& main = program.FormMain();
  if (frames) {
    PrintFrame(&main);
    for (QWidget* dialog : std::initializer_list<QWidget*>{
             &program.FormPara(), &program.FormSource(), &program.FormVersion()}) {
      main.show();
      PrintFrame(dialog);
    }
    return 0;
  }
  main.show();

  // A timer that should fire every 10 ms; the gaps between its firings show how
  // long the window went without handling events.
  QElapsedTimer clock;
  qint64 last = -1;
  qint64 largest_gap = 0;
  qint64 largest_gap_end = 0;
  QString status_after_gap;  // tells in which step of the run the gap was
  // Samples of the lists while they hold rows: how often a row was drawn at
  // the top of each.
  long found_samples = 0, found_drawn = 0, log_samples = 0, log_drawn = 0;
  QElapsedTimer question_seen;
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
    if (main.ListBox1->model()->rowCount() > 0) {
      ++found_samples;
      if (!ListTop(main.ListBox1).isEmpty()) ++found_drawn;
    }
    if (main.ListBox2->model()->rowCount() > 0) {
      ++log_samples;
      if (!ListTop(main.ListBox2).isEmpty()) ++log_drawn;
    }
    if (during_png && static_cast<long>(main.Monitor().Log().size()) >= during_lines) {
      main.Monitor().Flush();
      QApplication::processEvents();
      Save(&main, during_png);
      during_png = nullptr;
    }
    // The question is a box of its own in front of the window: the screen
    // under the window shows both.
    // Taken once a window manager has had the time to frame and draw it.
    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (space_png && question && question->isVisible() && !question_seen.isValid()) {
      question_seen.start();
    }
    if (space_png && question && question_seen.isValid() && question_seen.elapsed() >= 700) {
      const QRect place = main.frameGeometry();
      const QPixmap shot =
          main.screen()->grabWindow(0, place.x(), place.y(), place.width(), place.height());
      if (!shot.save(QString::fromLocal8Bit(space_png))) {
        std::fprintf(stderr, "cannot save %s\n", space_png);
      }
      space_png = nullptr;
      for (QAbstractButton* button : question->buttons()) {
        if (button->text() == QString::fromUtf8("いいえ")) button->click();
      }
    }
  });

  qint64 run_ms = 0;
  QTimer::singleShot(0, [&] {
    clock.start();
    ticker.start();
    if (search_only) {
      main.Engine().Search();
      main.Monitor().Flush();
    } else {
      // A start the run control refuses (a destination missing or held) is
      // an error for the window's error display; here its text is printed.
      try {
        main.R2Click();
      } catch (const std::exception& refused) {
        std::fprintf(stderr, "start refused: %s\n", refused.what());
      }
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
  std::printf("found: %zu  log lines: %zu  failures: %zu  status: %s\n",
              main.Engine().Found().size(), main.Monitor().Log().size(),
              main.Monitor().Log().FailureCount(), main.StatusPanel->text().toUtf8().constData());
  std::printf("rows drawn while listed: found list %ld of %ld samples, log %ld of %ld\n",
              found_drawn, found_samples, log_drawn, log_samples);

  if (after_png) {
    // A run with failures is pictured with its first failed line in view.
    const auto& failed = main.Monitor().Log().failed_rows();
    if (!failed.empty()) {
      main.ListBox2->scrollTo(main.ListBox2->model()->index(static_cast<int>(failed.front()), 0),
                              QAbstractItemView::PositionAtCenter);
    }
    QApplication::processEvents();
    Save(&main, after_png);
  }
  if (para_png) SaveShown(&program.FormPara(), para_png);
  if (schedule_png) SaveShown(&program.FormSchedule(), schedule_png);
  return 0;
}
