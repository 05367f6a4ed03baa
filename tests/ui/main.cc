// The window tests need one application object for the whole process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <cstdlib>

namespace {

// The offscreen platform says on every new window that it cannot pass size hints
// on; that is no news to these tests.
QtMessageHandler standard_handler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains("propagateSizeHints")) return;
  if (standard_handler) standard_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  standard_handler = qInstallMessageHandler(QuietHandler);
  // Listing the tests also creates the application, so it must not need a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
