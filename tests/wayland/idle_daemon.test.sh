#!/usr/bin/env bash
# --idle-daemon against a stand-in for GNOME's idle monitor and session manager on a private
# session bus (tests/wayland/idle_monitor_standin.c), the saver it starts drawing on a headless
# sway: it asks for a watch of the saver's own delay (7 s in the saver's settings file), also
# with GNOME's blanking off (idle-delay 0 in GNOME's settings, read through a keyfile settings
# backend); the idle signal while an application inhibits idleness starts nothing; once the
# inhibitor goes, the still idle desktop gets the saver; a key ends it; the next idle signal
# starts it again; GNOME's idle-delay set to 5 s is reported as blanking over the saver, and a
# new delay saved in the saver's file (9 s) is watched at once, not GNOME's; SIGTERM ends the
# daemon, and its saver, with 0.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
STANDIN=$(dirname "$BIN")/idle_monitor_standin
command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"
[[ -x $STANDIN ]] || skip "the stand-in $STANDIN is not built"
start_sway 1

# A session bus of our own, GNOME's idle delay in a settings file of our own (blanking off),
# and the saver's delay in its own file, replaced by a rename as the saver's store does.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$WORK/bus" >"$WORK/dbus.log" 2>&1 &
PIDS+=("$!")
poll_until "$WAIT_LIMIT" test -S "$WORK/bus" || { echo "FAIL dbus-daemon did not start"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
gnome_idle_delay() {
  printf '[org/gnome/desktop/session]\nidle-delay=uint32 %s\n' "$1" >"$WORK/keyfile.new"
  mv "$WORK/keyfile.new" "$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
}
saver_delay() {  # the settings write_settings gave, and the delay, in one rename
  local file=$XDG_CONFIG_HOME/marwick3d/settings
  { grep -v IdleDaemonDelaySeconds "$file"; printf '"IdleDaemonDelaySeconds"=dword:%08x\n' "$1"; } >"$file.new"
  mv "$file.new" "$file"
}
gnome_idle_delay 0
saver_delay 7

coproc STANDIN_IO { "$STANDIN" 2>>"$WORK/standin.log"; }
PIDS+=("$STANDIN_IO_PID")
# expect WORD: reads the stand-in's lines until one is WORD (or starts with it); LINE holds it.
expect() {
  LINE=
  while read -r -t "$WAIT_LIMIT" -u "${STANDIN_IO[0]}" LINE; do
    [[ $LINE == "$1"* ]] && return 0
  done
  return 1
}
standin() { echo "$1" >&"${STANDIN_IO[1]}" && expect ok; }
expect ready || { echo "FAIL the stand-in did not start: $(cat "$WORK/standin.log")"; exit 1; }

"$BIN" --idle-daemon "${DAYTIME[@]}" >"$WORK/daemon.log" 2>&1 &
DAEMON_PID=$!
PIDS+=("$DAEMON_PID")
if expect watch && [[ $LINE == "watch 7000" ]]; then ok "it watches for the saver's delay (7 s), with GNOME's blanking off"
else bad "it asked for '$LINE', not a watch of 7000 ms: $(tail -2 "$WORK/daemon.log")"; fi

# Only the daemon's own child counts: other tests may run a saver of theirs meanwhile.
saver_process() { pgrep -P "$DAEMON_PID" -f -- "^$(readlink -f "$BIN") /s" | head -1; }
saver_started() { [[ -n $(saver_process) ]]; }
no_saver_for() { ! poll_until "$1" saver_started; }
daemon_says() { grep -q "$1" "$WORK/daemon.log"; }

# An inhibitor held: the idle signal starts nothing.
standin inhibit && standin idle || bad "the stand-in did not answer"
poll_until "$WAIT_LIMIT" daemon_says "inhibits idleness" || bad "the daemon did not notice the inhibitor"
if no_saver_for 3; then ok "not started while an inhibitor is held"; else bad "started despite the inhibitor"; fi

# The inhibitor goes while the desktop is still idle: now it starts.
standin uninhibit
if poll_until "$WAIT_LIMIT" saver_started; then ok "started once the inhibitor is gone"
else bad "not started after the inhibitor went: $(tail -2 "$WORK/daemon.log")"; fi
SAVER_PID=$(saver_process)
wait_for_garden HEADLESS-1 && ok "the saver shows the garden" || bad "no garden"
key a
poll_until "$WAIT_LIMIT" process_gone "$SAVER_PID" && ok "a key ends the saver" || bad "a key did not end it"

# The user was active; the next idle signal starts it at once.
standin active && standin idle || bad "the stand-in did not answer"
if poll_until "$WAIT_LIMIT" saver_started; then ok "the idle signal starts it"; else bad "the idle signal did not start it"; fi
SAVER_PID=$(saver_process)
wait_for_garden HEADLESS-1 || bad "no garden the second time"

# GNOME now blanks before the saver would start: said, once. Then a new delay of the saver's.
daemon_says "GNOME blanks" && bad "a warning with GNOME's blanking off: $(grep "GNOME blanks" "$WORK/daemon.log")"
gnome_idle_delay 5
if poll_until "$WAIT_LIMIT" daemon_says "GNOME blanks the screen after 5 s.*saver's own delay of 7 s"; then
  ok "GNOME's idle-delay of 5 s is reported as blanking over the saver"
else bad "no word of GNOME's shorter idle-delay: $(tail -2 "$WORK/daemon.log")"; fi
saver_delay 9
if expect watch && [[ $LINE == "watch 9000" ]]; then ok "a delay saved in the saver's file is watched at once (9 s)"
else bad "after the saver's delay changed to 9 s it asked for '$LINE'"; fi

kill -TERM "$DAEMON_PID"
if ended "$DAEMON_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "SIGTERM ends the daemon with status 0" || bad "SIGTERM: daemon status $EXIT_CODE"
else bad "the daemon does not end on SIGTERM"; kill -9 "$DAEMON_PID"; fi
poll_until "$WAIT_LIMIT" process_gone "$SAVER_PID" && ok "its saver ends with it" || bad "its saver still runs"
if errors=$(complaints "$WORK/daemon.log"); then bad "in the log: $errors"; else ok "no protocol error or sanitizer report in the log"; fi
exit $FAIL
