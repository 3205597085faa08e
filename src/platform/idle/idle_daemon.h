// `marwick3d --idle-daemon`: the idle tool GNOME does not have. It watches the session's idle
// monitor (gnome_session_idle.h) and, when the desktop has been idle for GNOME's own idle
// delay and no application inhibits idleness, starts the saver: this executable with /s and
// the daemon's other arguments (--at, --wayland, -fps, ...). While idleness is inhibited it
// looks again every two seconds, and starts the saver as soon as the inhibitor is gone if the
// desktop is still idle. A saver that runs is not started twice; when it has ended, the next
// idle period starts it again. A change of the idle delay in GNOME's settings applies at once.
//
// It runs until SIGTERM, SIGINT or SIGHUP, which also end a saver it started; exit status 0,
// or 1 (with one line on stderr) without a session bus.
#pragma once

namespace platform::idle {
int RunIdleDaemon(int argc, const char* const* argv);
}  // namespace platform::idle
