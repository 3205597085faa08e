#include "platform/idle/idle_daemon.h"

#include <glib-unix.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/idle/gnome_session_idle.h"

namespace platform::idle {
namespace {
constexpr guint kInhibitorPollSeconds = 2;

class IdleDaemon {
 public:
  IdleDaemon(GDBusConnection* bus, std::vector<std::string> saver)
      : saver_(std::move(saver)),
        session_(bus, [this](std::uint32_t id) { Fired(id); },
                 [this](bool present) { MonitorPresent(present); }),
        delay_([this] { Arm(); }) {}

  ~IdleDaemon() {
    if (poll_ != 0) g_source_remove(poll_);
    session_.RemoveWatch(idleWatch_);
    session_.RemoveWatch(activeWatch_);
  }

  // Ends a saver still running, and waits for it.
  void StopSaver() {
    if (running_ == 0) return;
    kill(running_, SIGTERM);
    int status = 0;
    while (waitpid(running_, &status, 0) < 0 && errno == EINTR) {
    }
    g_spawn_close_pid(running_);
    running_ = 0;
  }

 private:
  // (Re)places the idle watch for the current delay.
  void Arm() {
    StopWaitingForInhibitor();
    session_.RemoveWatch(idleWatch_);
    idleWatch_ = 0;
    if (!present_) return;
    const std::uint32_t seconds = delay_.Seconds();
    if (seconds == 0) {
      std::fprintf(stderr, "marwick3d: the desktop's idle delay is 'never': waiting for it to change\n");
      return;
    }
    idleWatch_ = session_.AddIdleWatch(std::uint64_t{seconds} * 1000);
  }

  void MonitorPresent(bool present) {
    present_ = present;
    if (present) {
      Arm();
    } else {
      StopWaitingForInhibitor();
      idleWatch_ = activeWatch_ = 0;  // the watches went with the monitor
    }
  }

  void Fired(std::uint32_t id) {
    if (id == 0) return;
    if (id == activeWatch_) {  // the user came back while idleness was inhibited
      activeWatch_ = 0;
      StopWaitingForInhibitor();
      return;
    }
    if (id != idleWatch_ || running_ != 0) return;
    if (session_.IdleInhibited()) {
      std::fprintf(stderr, "marwick3d: the desktop is idle, but an application inhibits idleness: "
                           "waiting\n");
      activeWatch_ = session_.AddUserActiveWatch();
      if (poll_ == 0) poll_ = g_timeout_add_seconds(kInhibitorPollSeconds, &IdleDaemon::Poll, this);
      return;
    }
    StartSaver();
  }

  static gboolean Poll(gpointer self) {
    auto* d = static_cast<IdleDaemon*>(self);
    if (d->session_.IdleInhibited()) return G_SOURCE_CONTINUE;
    d->poll_ = 0;
    d->session_.RemoveWatch(d->activeWatch_);
    d->activeWatch_ = 0;
    // Still idle for the whole delay: the inhibitor only held the saver back.
    const std::int64_t idle = d->session_.IdleTimeMs();
    if (idle >= std::int64_t{d->delay_.Seconds()} * 1000) d->StartSaver();
    return G_SOURCE_REMOVE;
  }

  void StopWaitingForInhibitor() {
    if (poll_ != 0) g_source_remove(poll_);
    poll_ = 0;
    session_.RemoveWatch(activeWatch_);
    activeWatch_ = 0;
  }

  void StartSaver() {
    std::vector<char*> argv;
    for (std::string& a : saver_) argv.push_back(a.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    GPid pid = 0;
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                       &pid, &error)) {
      std::fprintf(stderr, "marwick3d: the saver could not be started: %s\n",
                   error != nullptr ? error->message : "?");
      if (error != nullptr) g_error_free(error);
      return;
    }
    std::fprintf(stderr, "marwick3d: the desktop has been idle for %u s: starting the saver\n",
                 delay_.Seconds());
    running_ = pid;
    g_child_watch_add(pid, &IdleDaemon::SaverEnded, this);
  }

  static void SaverEnded(GPid pid, gint, gpointer self) {
    auto* d = static_cast<IdleDaemon*>(self);
    g_spawn_close_pid(pid);
    if (d->running_ == pid) d->running_ = 0;
  }

  std::vector<std::string> saver_;
  GnomeSessionIdle session_;
  IdleDelaySetting delay_;
  bool present_ = false;
  std::uint32_t idleWatch_ = 0;
  std::uint32_t activeWatch_ = 0;
  guint poll_ = 0;
  GPid running_ = 0;
};

gboolean Quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

// This executable with /s and the daemon's arguments but --idle-daemon itself.
std::vector<std::string> SaverCommand(int argc, const char* const* argv) {
  std::vector<std::string> command;
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  command.push_back(length > 0 ? std::string(exe, static_cast<std::size_t>(length))
                               : std::string(argc > 0 ? argv[0] : "marwick3d"));
  command.push_back("/s");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle-daemon") != 0) command.push_back(argv[i]);
  }
  return command;
}
}  // namespace

int RunIdleDaemon(int argc, const char* const* argv) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "marwick3d: --idle-daemon needs the desktop's session bus: %s\n",
                 error != nullptr ? error->message : "none");
    if (error != nullptr) g_error_free(error);
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  const guint stops[] = {g_unix_signal_add(SIGTERM, Quit, loop), g_unix_signal_add(SIGINT, Quit, loop),
                         g_unix_signal_add(SIGHUP, Quit, loop)};
  {
    IdleDaemon daemon(bus, SaverCommand(argc, argv));
    g_main_loop_run(loop);
    daemon.StopSaver();
  }
  for (guint id : stops) g_source_remove(id);
  g_main_loop_unref(loop);
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return 0;
}

}  // namespace platform::idle
