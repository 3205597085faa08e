#!/usr/bin/env bash
# swayidle starts the saver when the session is idle and input ends it, with the line that
# `marwick3d --install-wayland` gives for sway (its timeout of 10 minutes made 1 second, and
# the run set at a fixed afternoon): `exec swayidle -w timeout N 'marwick3d /s' resume '...'`.
BIN=$(readlink -f "$1")  # the lines name the resolved executable
source "$(dirname "$0")/wayland_session.sh"
command -v swayidle >/dev/null || skip "swayidle is not installed"
start_sway 1

# Only a saver of this test's session counts (its runtime folder is ours alone): other tests
# may run savers of their own meanwhile.
saver_process() {
  local pid
  for pid in $(pgrep -f -- "^$BIN /s"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && { echo "$pid"; return; }
  done
}
saver_started() { [[ -n $(saver_process) ]]; }

line=$("$BIN" --install-wayland | grep -m1 '^exec swayidle ')
[[ -n $line ]] || { bad "--install-wayland gives no swayidle line"; exit 1; }
line=${line#exec }
line=${line/timeout 600 /timeout 1 }
line=${line/ \/s\'/ \/s --at \"${DAYTIME[1]}\"\'}
echo "running: $line"
eval "exec $line" >"$WORK/swayidle.log" 2>&1 &
IDLE_PID=$!
PIDS+=("$IDLE_PID")
if poll_until "$WAIT_LIMIT" saver_started; then ok "swayidle starts the saver when the session is idle"
else bad "swayidle did not start it: $(tail -3 "$WORK/swayidle.log")"; exit 1; fi
SAVER_PID=$(saver_process)
wait_for_garden HEADLESS-1 && ok "the garden shows" || bad "no garden on the output"

key a
if poll_until "$WAIT_LIMIT" process_gone "$SAVER_PID"; then ok "a key ends it"
else bad "a key did not end it"; kill "$SAVER_PID"; fi
# swayidle starts it again after the next idle second, and with -w it waits for that saver
# before it reads its signals: it goes only once its saver has gone too.
kill "$IDLE_PID"
swayidle_gone() {
  local left
  left=$(saver_process)
  [[ -n $left ]] && kill -TERM "$left"
  [[ $(ps -o stat= -p "$IDLE_PID" 2>/dev/null) != [^Z]* ]]
}
poll_until "$WAIT_LIMIT" swayidle_gone || bad "swayidle did not end"
wait "$IDLE_PID" 2>/dev/null
no_saver() { ! saver_started; }
poll_until "$WAIT_LIMIT" no_saver || bad "a saver is left running"
if errors=$(complaints "$WORK/swayidle.log"); then bad "in the log: $errors"; else ok "no protocol error or sanitizer report in the log"; fi
exit $FAIL
