// Desktop notifications over the session bus with libdbus: one private
// connection per notice, the Notify call waited for a short while. The bus is
// the one DBUS_SESSION_BUS_ADDRESS names, or the user's bus socket in
// $XDG_RUNTIME_DIR; never one started for the purpose (libdbus's autolaunch
// would start an X11 helper from a cron job).
#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/desktop_notifier.h"

namespace pikorem::cli {

namespace {

constexpr int kReplyTimeoutMs = 3000;
constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// The urgency hint: 1 normal, 2 critical.
constexpr unsigned char kNormal = 1;
constexpr unsigned char kCritical = 2;

// A connection of our own, closed with its holder.
class Connection {
 public:
  Connection() {
    DBusError error;
    dbus_error_init(&error);
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string fallback;
    if (address == nullptr || address[0] == '\0') {
      const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      if (runtime == nullptr || runtime[0] != '/') return;
      fallback = std::string(runtime) + "/bus";
      struct stat st {};
      if (::stat(fallback.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return;
      fallback = "unix:path=" + fallback;
      address = fallback.c_str();
    }
    connection_ = dbus_connection_open_private(address, &error);
    if (connection_ != nullptr) {
      dbus_connection_set_exit_on_disconnect(connection_, FALSE);
      if (!dbus_bus_register(connection_, &error)) Close();
    }
    dbus_error_free(&error);
  }
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  DBusConnection* get() const { return connection_; }

 private:
  void Close() {
    if (connection_ == nullptr) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
    connection_ = nullptr;
  }
  DBusConnection* connection_ = nullptr;
};

class Message {
 public:
  explicit Message(DBusMessage* message) : message_(message) {}
  ~Message() {
    if (message_ != nullptr) dbus_message_unref(message_);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  DBusMessage* get() const { return message_; }

 private:
  DBusMessage* message_;
};

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
// expire_timeout); false when the message could not be built.
bool AppendNotify(DBusMessage* message, const Notice& notice) {
  const char* app = "pikorem";
  const dbus_uint32_t replaces = 0;
  const char* icon = "pikorem";
  const char* summary = notice.title.c_str();
  const char* body = notice.body.c_str();
  const dbus_int32_t expire = -1;
  const unsigned char urgency = notice.urgent ? kCritical : kNormal;
  DBusMessageIter args;
  dbus_message_iter_init_append(message, &args);
  if (!dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) ||
      !dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) ||
      !dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) ||
      !dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) ||
      !dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body)) {
    return false;
  }
  DBusMessageIter actions;
  if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) ||
      !dbus_message_iter_close_container(&args, &actions)) {
    return false;
  }
  DBusMessageIter hints, entry, variant;
  const char* key = "urgency";
  if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) ||
      !dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) ||
      !dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) ||
      !dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant) ||
      !dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &urgency) ||
      !dbus_message_iter_close_container(&entry, &variant) ||
      !dbus_message_iter_close_container(&hints, &entry) ||
      !dbus_message_iter_close_container(&args, &hints)) {
    return false;
  }
  return dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
}

class DbusNotifier final : public Notifier {
 public:
  bool Notify(const Notice& notice) override {
    // Texts that are not UTF-8 would make libdbus abort the process.
    if (!dbus_validate_utf8(notice.title.c_str(), nullptr) ||
        !dbus_validate_utf8(notice.body.c_str(), nullptr)) {
      return false;
    }
    Connection connection;
    if (connection.get() == nullptr) return false;
    Message call(dbus_message_new_method_call(kService, kPath, kService, "Notify"));
    if (call.get() == nullptr || !AppendNotify(call.get(), notice)) return false;
    DBusError error;
    dbus_error_init(&error);
    Message reply(dbus_connection_send_with_reply_and_block(connection.get(), call.get(),
                                                            kReplyTimeoutMs, &error));
    const bool shown = reply.get() != nullptr && !dbus_error_is_set(&error);
    dbus_error_free(&error);
    return shown;
  }
};

}  // namespace

std::unique_ptr<Notifier> NewDesktopNotifier() { return std::make_unique<DbusNotifier>(); }

}  // namespace pikorem::cli
