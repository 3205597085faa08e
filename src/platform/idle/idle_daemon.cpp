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
  IdleDaemon(GDBusConnection* bus, std::vector<std::string> saver, const SaverDelay& delay)
      : saver_(std::move(saver)),
        readDelay_(delay.read),
        seconds_(readDelay_()),
        session_(bus, [this](std::uint32_t id) { Fired(id); },
                 [this](bool present) { MonitorPresent(present); }),
        gnomeDelay_([this] { CompareWithGnome(); }) {
    std::fprintf(stderr, "marwick3d: the saver starts after %u s of idleness\n", seconds_);
    CompareWithGnome();
    if (!delay.file.empty()) {
      GFile* file = g_file_new_for_path(delay.file.c_str());
      // The store replaces its file by a rename: a monitor of the name sees that too.
      fileMonitor_ = g_file_monitor_file(file, G_FILE_MONITOR_NONE, nullptr, nullptr);
      g_object_unref(file);
      if (fileMonitor_ != nullptr) {
        g_signal_connect(fileMonitor_, "changed", G_CALLBACK(&IdleDaemon::SettingsFileChanged), this);
      }
    }
  }

  ~IdleDaemon() {
    if (fileMonitor_ != nullptr) {
      g_signal_handlers_disconnect_by_data(fileMonitor_, this);
      g_object_unref(fileMonitor_);
    }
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
  // (Re)places the idle watch for the saver's delay.
  void Arm() {
    StopWaitingForInhibitor();
    session_.RemoveWatch(idleWatch_);
    idleWatch_ = 0;
    if (!present_) return;
    idleWatch_ = session_.AddIdleWatch(std::uint64_t{seconds_} * 1000);
  }

  // GNOME's shield (fade, blank, lock) comes at its idle-delay; a saver started no earlier
  // runs under it. Said once for each pair of delays, not at every change of either.
  void CompareWithGnome() {
    const std::uint32_t gnome = gnomeDelay_.Seconds();
    const bool under = gnomeDelay_.FromDesktop() && gnome != 0 && gnome <= seconds_;
    if (under && (gnome != warnedGnome_ || seconds_ != warnedSaver_)) {
      std::fprintf(stderr,
                   "marwick3d: GNOME blanks the screen after %u s of idleness (idle-delay), not "
                   "later than the saver's own delay of %u s: the saver will start under GNOME's "
                   "blank screen or lock; choose a shorter delay in the saver's settings\n",
                   gnome, seconds_);
    }
    warnedGnome_ = under ? gnome : 0;
    warnedSaver_ = under ? seconds_ : 0;
  }

  static void SettingsFileChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self) {
    auto* d = static_cast<IdleDaemon*>(self);
    const std::uint32_t seconds = d->readDelay_();
    if (seconds == d->seconds_) return;
    d->seconds_ = seconds;
    std::fprintf(stderr, "marwick3d: the saver's delay changed: it starts after %u s of idleness\n",
                 seconds);
    d->CompareWithGnome();
    d->Arm();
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
    if (idle >= std::int64_t{d->seconds_} * 1000) d->StartSaver();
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
                 seconds_);
    running_ = pid;
    g_child_watch_add(pid, &IdleDaemon::SaverEnded, this);
  }

  static void SaverEnded(GPid pid, gint, gpointer self) {
    auto* d = static_cast<IdleDaemon*>(self);
    g_spawn_close_pid(pid);
    if (d->running_ == pid) d->running_ = 0;
  }

  std::vector<std::string> saver_;
  std::function<std::uint32_t()> readDelay_;
  std::uint32_t seconds_;
  GnomeSessionIdle session_;
  IdleDelaySetting gnomeDelay_;
  std::uint32_t warnedGnome_ = 0;
  std::uint32_t warnedSaver_ = 0;
  GFileMonitor* fileMonitor_ = nullptr;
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

int RunIdleDaemon(int argc, const char* const* argv, const SaverDelay& delay) {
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
    IdleDaemon daemon(bus, SaverCommand(argc, argv), delay);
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
