// GNOME's session services that tell when the desktop is idle, on the session bus (GIO):
//   - the idle monitor (org.gnome.Mutter.IdleMonitor, object .../IdleMonitor/Core): watches
//     that fire when the user has been idle for an interval, or becomes active again;
//   - the session manager (org.gnome.SessionManager): whether something inhibits idleness
//     (a playing video holds an inhibitor);
//   - the desktop's idle delay (GSettings org.gnome.desktop.session idle-delay, in seconds; 0
//     is "never"), the time after which GNOME itself calls the session idle.
// Calls block for at most a few seconds; a service that is not there answers as "no watch"
// or "not inhibited". Main thread only.
#pragma once
#include <gio/gio.h>

#include <cstdint>
#include <functional>

namespace platform::idle {

class GnomeSessionIdle {
 public:
  // fired: the id of a watch that fired. appeared / vanished: the idle monitor came onto or
  // left the bus (GNOME Shell started or restarted); watches do not survive that.
  GnomeSessionIdle(GDBusConnection* bus, std::function<void(std::uint32_t)> fired,
                   std::function<void(bool)> monitorPresent);
  ~GnomeSessionIdle();
  GnomeSessionIdle(const GnomeSessionIdle&) = delete;
  GnomeSessionIdle& operator=(const GnomeSessionIdle&) = delete;

  // 0 when the monitor is not there.
  std::uint32_t AddIdleWatch(std::uint64_t intervalMs);
  std::uint32_t AddUserActiveWatch();
  void RemoveWatch(std::uint32_t id);
  // Milliseconds since the last input, or -1 when unknown.
  std::int64_t IdleTimeMs();
  // Whether an application inhibits idleness (flag 8 of GNOME's session manager).
  bool IdleInhibited();

 private:
  static void OnSignal(GDBusConnection*, const char*, const char*, const char*, const char*,
                       GVariant* parameters, gpointer self);
  static void OnAppeared(GDBusConnection*, const char*, const char*, gpointer self);
  static void OnVanished(GDBusConnection*, const char*, gpointer self);
  GVariant* Call(const char* service, const char* path, const char* interface,
                 const char* method, GVariant* args, const char* replyType);

  GDBusConnection* bus_;
  std::function<void(std::uint32_t)> fired_;
  std::function<void(bool)> monitorPresent_;
  guint subscription_ = 0;
  guint nameWatch_ = 0;
};

// The desktop's idle delay in seconds (0: never idle), and a callback when it changes. Without
// GNOME's settings schema: GNOME's default of 300 s, and no callback.
class IdleDelaySetting {
 public:
  explicit IdleDelaySetting(std::function<void()> changed);
  ~IdleDelaySetting();
  IdleDelaySetting(const IdleDelaySetting&) = delete;
  IdleDelaySetting& operator=(const IdleDelaySetting&) = delete;
  std::uint32_t Seconds() const;
  bool FromDesktop() const { return settings_ != nullptr; }

 private:
  static void OnChanged(GSettings*, const char*, gpointer self);
  GSettings* settings_ = nullptr;
  std::function<void()> changed_;
};

}  // namespace platform::idle
