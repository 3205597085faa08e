#include "platform/idle/gnome_session_idle.h"

#include <utility>

namespace platform::idle {
namespace {
constexpr const char kMonitor[] = "org.gnome.Mutter.IdleMonitor";
constexpr const char kMonitorPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char kSession[] = "org.gnome.SessionManager";
constexpr const char kSessionPath[] = "/org/gnome/SessionManager";
constexpr std::uint32_t kInhibitIdle = 8;  // GsmInhibitorFlag: "inhibit the session being marked as idle"
constexpr int kCallTimeoutMs = 5000;
}  // namespace

GnomeSessionIdle::GnomeSessionIdle(GDBusConnection* bus, std::function<void(std::uint32_t)> fired,
                                   std::function<void(bool)> monitorPresent)
    : bus_(bus), fired_(std::move(fired)), monitorPresent_(std::move(monitorPresent)) {
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, kMonitor, kMonitor, "WatchFired", kMonitorPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      &GnomeSessionIdle::OnSignal, this, nullptr);
  nameWatch_ = g_bus_watch_name_on_connection(bus_, kMonitor, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                              &GnomeSessionIdle::OnAppeared,
                                              &GnomeSessionIdle::OnVanished, this, nullptr);
}

GnomeSessionIdle::~GnomeSessionIdle() {
  g_bus_unwatch_name(nameWatch_);
  g_dbus_connection_signal_unsubscribe(bus_, subscription_);
}

void GnomeSessionIdle::OnSignal(GDBusConnection*, const char*, const char*, const char*,
                                const char*, GVariant* parameters, gpointer self) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(u)"))) return;
  guint32 id = 0;
  g_variant_get(parameters, "(u)", &id);
  static_cast<GnomeSessionIdle*>(self)->fired_(id);
}

void GnomeSessionIdle::OnAppeared(GDBusConnection*, const char*, const char*, gpointer self) {
  static_cast<GnomeSessionIdle*>(self)->monitorPresent_(true);
}

void GnomeSessionIdle::OnVanished(GDBusConnection*, const char*, gpointer self) {
  static_cast<GnomeSessionIdle*>(self)->monitorPresent_(false);
}

GVariant* GnomeSessionIdle::Call(const char* service, const char* path, const char* interface,
                                 const char* method, GVariant* args, const char* replyType) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, service, path, interface, method, args, G_VARIANT_TYPE(replyType),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return reply;
}

std::uint32_t GnomeSessionIdle::AddIdleWatch(std::uint64_t intervalMs) {
  GVariant* reply = Call(kMonitor, kMonitorPath, kMonitor, "AddIdleWatch",
                         g_variant_new("(t)", static_cast<guint64>(intervalMs)), "(u)");
  if (reply == nullptr) return 0;
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  return id;
}

std::uint32_t GnomeSessionIdle::AddUserActiveWatch() {
  GVariant* reply = Call(kMonitor, kMonitorPath, kMonitor, "AddUserActiveWatch", nullptr, "(u)");
  if (reply == nullptr) return 0;
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  return id;
}

void GnomeSessionIdle::RemoveWatch(std::uint32_t id) {
  if (id == 0) return;
  if (GVariant* reply = Call(kMonitor, kMonitorPath, kMonitor, "RemoveWatch",
                             g_variant_new("(u)", static_cast<guint32>(id)), "()")) {
    g_variant_unref(reply);
  }
}

std::int64_t GnomeSessionIdle::IdleTimeMs() {
  GVariant* reply = Call(kMonitor, kMonitorPath, kMonitor, "GetIdletime", nullptr, "(t)");
  if (reply == nullptr) return -1;
  guint64 ms = 0;
  g_variant_get(reply, "(t)", &ms);
  g_variant_unref(reply);
  return static_cast<std::int64_t>(ms);
}

bool GnomeSessionIdle::IdleInhibited() {
  GVariant* reply = Call(kSession, kSessionPath, kSession, "IsInhibited",
                         g_variant_new("(u)", kInhibitIdle), "(b)");
  if (reply == nullptr) return false;
  gboolean inhibited = FALSE;
  g_variant_get(reply, "(b)", &inhibited);
  g_variant_unref(reply);
  return inhibited != FALSE;
}

IdleDelaySetting::IdleDelaySetting(std::function<void()> changed) : changed_(std::move(changed)) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source != nullptr ? g_settings_schema_source_lookup(source, "org.gnome.desktop.session", TRUE)
                        : nullptr;
  if (schema == nullptr) return;
  const bool known = g_settings_schema_has_key(schema, "idle-delay");
  g_settings_schema_unref(schema);
  if (!known) return;
  settings_ = g_settings_new("org.gnome.desktop.session");
  g_signal_connect(settings_, "changed::idle-delay", G_CALLBACK(&IdleDelaySetting::OnChanged), this);
}

IdleDelaySetting::~IdleDelaySetting() {
  if (settings_ != nullptr) g_object_unref(settings_);
}

std::uint32_t IdleDelaySetting::Seconds() const {
  return settings_ != nullptr ? g_settings_get_uint(settings_, "idle-delay") : 300;
}

void IdleDelaySetting::OnChanged(GSettings*, const char*, gpointer self) {
  static_cast<IdleDelaySetting*>(self)->changed_();
}

}  // namespace platform::idle
