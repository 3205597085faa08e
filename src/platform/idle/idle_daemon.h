// `marwick3d --idle-daemon`: the idle tool GNOME does not have. It watches the session's idle
// monitor (gnome_session_idle.h) and, when the desktop has been idle for the saver's own delay
// and no application inhibits idleness, starts the saver: this executable with /s and the
// daemon's other arguments (--at, --wayland, -fps, ...). GNOME's idle-delay is not the cue:
// at that moment GNOME fades to black and locks, so a saver started then is never seen; and
// with blanking off (idle-delay 0) the saver still starts. When GNOME's idle-delay is not
// later than the saver's delay it says so on stderr, once per change of either.
// While idleness is inhibited it looks again every two seconds, and starts the saver as soon
// as the inhibitor is gone if the desktop is still idle. A saver that runs is not started
// twice; when it has ended, the next idle period starts it again. The saver's delay is read
// again whenever its settings file changes (a file monitor), and applies at once.
//
// It runs until SIGTERM, SIGINT or SIGHUP, which also end a saver it started; exit status 0,
// or 1 (with one line on stderr) without a session bus.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform::idle {
struct SaverDelay {
  std::function<std::uint32_t()> read;  // seconds of idleness before the saver starts (> 0)
  std::string file;                     // read again when this file changes ("" never)
};
int RunIdleDaemon(int argc, const char* const* argv, const SaverDelay& delay);
}  // namespace platform::idle
