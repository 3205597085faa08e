#!/usr/bin/env bash
# --idle-daemon on GNOME's own compositor: Debian's mutter, headless with a virtual monitor
# (Wayland only, no Xwayland), on a session bus of the test's own, GNOME's settings in a
# keyfile of the test's own. Nobody touches the desktop, so mutter's idle time grows from its
# start. The saver's delay is 3 s (its settings file); GNOME's idle-delay is 600 s, then 0
# (blanking off). In both the daemon starts the saver once mutter's idle monitor has counted
# the saver's 3 s, long before GNOME's 600 s, and says nothing of GNOME's blanking.
# What is judged is the saver's process (and the daemon's word for it), and that it keeps
# running until the daemon ends it; not a picture: headless mutter offers no screenshot
# without GNOME Shell or PipeWire.
BIN=$(readlink -f "$1")
source "$(dirname "$0")/wayland_session.sh"
command -v mutter >/dev/null || skip "mutter is not installed"
command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"
command -v dbus-send >/dev/null || skip "dbus-send is not installed"
SAVER_DELAY=3
# Limits of the waits: mutter's start, and the saver's delay on top of a busy machine's.
LIMIT=$(( WAIT_LIMIT + SAVER_DELAY ))

{ grep -v IdleDaemonDelaySeconds "$XDG_CONFIG_HOME/marwick3d/settings"
  printf '"IdleDaemonDelaySeconds"=dword:%08x\n' "$SAVER_DELAY"; } >"$WORK/settings.new"
mv "$WORK/settings.new" "$XDG_CONFIG_HOME/marwick3d/settings"
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
mkdir -p "$RUNTIME" && chmod 0700 "$RUNTIME"
export XDG_RUNTIME_DIR=$RUNTIME WAYLAND_DISPLAY=marwick-mutter
unset DBUS_SESSION_BUS_ADDRESS

# idle_ms: mutter's idle time in milliseconds (empty when its monitor does not answer).
idle_ms() {
  dbus-send --session --print-reply=literal --reply-timeout=2000 --dest=org.gnome.Mutter.IdleMonitor \
    /org/gnome/Mutter/IdleMonitor/Core org.gnome.Mutter.IdleMonitor.GetIdletime 2>/dev/null |
    awk '{ print $2 }'
}
monitor_answers() { [[ -n $(idle_ms) ]]; }

# The daemon's own child counts, as in idle_daemon.test.sh.
saver_process() { pgrep -P "$DAEMON_PID" -f -- "^$BIN /s" | head -1; }
daemon_says() { grep -q "$1" "$WORK/daemon-$CASE.log"; }
saver_started() { daemon_says "starting the saver" && [[ -n $(saver_process) ]]; }

# run_case GNOME_IDLE_DELAY: a fresh bus and mutter (its idle time from 0), then the daemon.
run_case() {
  CASE=$1
  printf '[org/gnome/desktop/session]\nidle-delay=uint32 %s\n' "$CASE" \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
  rm -f "$WORK/bus"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$WORK/bus" >>"$WORK/dbus.log" 2>&1 &
  BUS_PID=$!
  PIDS+=("$BUS_PID")
  poll_until "$WAIT_LIMIT" test -S "$WORK/bus" || { bad "dbus-daemon did not start"; return; }
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
  mutter --headless --virtual-monitor 640x480 --wayland --no-x11 --wayland-display "$WAYLAND_DISPLAY" \
    >"$WORK/mutter-$CASE.log" 2>&1 &
  MUTTER_PID=$!
  PIDS+=("$MUTTER_PID")
  if ! poll_until "$WAIT_LIMIT" monitor_answers; then
    kill -0 "$MUTTER_PID" 2>/dev/null || skip "mutter does not start here: $(tail -1 "$WORK/mutter-$CASE.log")"
    bad "idle-delay $CASE: mutter's idle monitor is not on the bus: $(tail -2 "$WORK/mutter-$CASE.log")"
    return
  fi

  local started=$SECONDS
  "$BIN" --idle-daemon --wayland "${DAYTIME[@]}" >"$WORK/daemon-$CASE.log" 2>&1 &
  DAEMON_PID=$!
  PIDS+=("$DAEMON_PID")
  SAVER_PID=
  if poll_until "$LIMIT" saver_started; then
    local idle
    idle=$(idle_ms)
    SAVER_PID=$(saver_process)
    echo "idle-delay $CASE: the saver started $(( SECONDS - started )) s after the daemon, mutter idle for ${idle:-?} ms"
    # Mutter's own count of the idleness, as the saver is found running: at least the delay.
    if [[ -n $idle ]] && (( idle >= SAVER_DELAY * 1000 )); then
      ok "idle-delay $CASE: the saver starts at its own delay (${SAVER_DELAY} s of idleness), not at GNOME's"
    else bad "idle-delay $CASE: the saver started when mutter counted ${idle:-no} ms of idleness"; fi
  else
    bad "idle-delay $CASE: no saver within $LIMIT s: $(tail -3 "$WORK/daemon-$CASE.log")"
  fi
  daemon_says "GNOME blanks" && bad "idle-delay $CASE: it warns of GNOME's blanking: $(grep "GNOME blanks" "$WORK/daemon-$CASE.log")"

  # The saver draws on mutter (software GL) and runs until the daemon ends it.
  [[ -z $SAVER_PID ]] || kill -0 "$SAVER_PID" 2>/dev/null ||
    bad "idle-delay $CASE: the saver ended by itself on mutter: $(tail -3 "$WORK/daemon-$CASE.log")"
  kill -TERM "$DAEMON_PID"
  if ended "$DAEMON_PID"; then
    [[ $EXIT_CODE -eq 0 ]] || bad "idle-delay $CASE: the daemon ended with $EXIT_CODE"
  else bad "idle-delay $CASE: the daemon does not end on SIGTERM"; kill -9 "$DAEMON_PID"; fi
  [[ -z $SAVER_PID ]] || poll_until "$WAIT_LIMIT" process_gone "$SAVER_PID" ||
    bad "idle-delay $CASE: its saver outlived it"
  kill "$MUTTER_PID" "$BUS_PID" 2>/dev/null
  ended "$MUTTER_PID" || kill -9 "$MUTTER_PID"
  ended "$BUS_PID" || kill -9 "$BUS_PID"
  if errors=$(complaints "$WORK/daemon-$CASE.log"); then bad "idle-delay $CASE, in the log: $errors"; fi
}

run_case 600
run_case 0
exit $FAIL
