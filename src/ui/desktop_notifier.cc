#include "ui/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace pikorem::ui {

namespace {

constexpr int kReplyTimeoutMs = 3000;
// The urgency hint: 1 normal, 2 critical.
constexpr uchar kNormal = 1;
constexpr uchar kCritical = 2;

}  // namespace

bool DesktopNotifier::Notify(const Notice& notice) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // A plain call: an interface object would ask the service to describe
  // itself first, one more wait.
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                     "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
  QVariantMap hints;
  hints.insert("urgency", QVariant::fromValue<uchar>(notice.urgent ? kCritical : kNormal));
  call << QString("pikorem") << 0u << QString("pikorem") << QString::fromUtf8(notice.title)
       << QString::fromUtf8(notice.body) << QStringList() << hints << -1;
  const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace pikorem::ui
