// Writes the program icon as PNG files for the desktop's icon theme, drawn by
// the window program's own code:  pikorem-render-icon FOLDER SIZE...
// makes FOLDER/<SIZE>x<SIZE>/apps/pikorem.png for each size.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "ui/icons.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[i]);
      return 2;
    }
    const QString dir = QString("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = dir + "/pikorem.png";
    if (!QDir().mkpath(dir) || !pikorem::ui::ProgramIconImage(size).save(file, "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
      return 1;
    }
  }
  return 0;
}
