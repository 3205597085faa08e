#!/usr/bin/env bash
# swayidle runs the saver with the line `marwick3d --install-wayland` gives for sway (its
# timeout of 10 minutes made 1 second, the run set at a fixed afternoon):
#   exec swayidle timeout N 'marwick3d /s' resume 'marwick3d --stop'
# - it starts the saver when the session is idle, and a key ends the saver;
# - input the saver ignores (the wheel) ends it too, through swayidle's resume and --stop;
# - swayidle goes on watching while the saver runs: a lock's later timeout comes on time;
# - --stop with no saver running is no error.
BIN=$(readlink -f "$1")  # the lines name the resolved executable
source "$(dirname "$0")/wayland_session.sh"
command -v swayidle >/dev/null || skip "swayidle is not installed"
start_sway 1
start_pointer

# The test's own user runs swayidle, the saver and --stop, in a runtime folder of its own (the
# compositor's belongs to the compositor's user when the test runs as root); the Wayland
# display is named by its path.
SESSION_RUNTIME=$WORK/session-run
mkdir -p "$SESSION_RUNTIME" && chmod 0700 "$SESSION_RUNTIME"
SESSION_ENV=(XDG_RUNTIME_DIR="$SESSION_RUNTIME" WAYLAND_DISPLAY="$RUNTIME/$WAYLAND_DISPLAY")
PID_FILE=$SESSION_RUNTIME/marwick3d-saver-$WAYLAND_DISPLAY.pid

# Only a saver of this test's session counts: other tests may run savers meanwhile.
saver_process() {
  local pid
  for pid in $(pgrep -f -- "^$BIN /s"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$SESSION_RUNTIME" && { echo "$pid"; return; }
  done
}
saver_started() { [[ -n $(saver_process) ]]; }
no_saver() { ! saver_started; }
pid_file_is() { [[ -f $PID_FILE && $(cat "$PID_FILE") == "$1" ]]; }

line=$("$BIN" --install-wayland | grep -m1 '^exec swayidle ')
[[ -n $line ]] || { bad "--install-wayland gives no swayidle line"; exit 1; }
[[ $line == *" -w "* ]] && bad "the line has -w: swayidle would wait for the saver: $line"
[[ $line == *"resume '$BIN --stop'"* ]] || bad "the line does not end the saver with --stop: $line"
line=${line#exec }
line=${line/timeout 600 /timeout 1 }
line=${line/ \/s\'/ \/s --at \"${DAYTIME[1]}\"\'}

# run_swayidle EXTRA...: the line, with more of swayidle's commands after it.
run_swayidle() {
  echo "running: $line $*"
  local extra=
  (($#)) && extra=$(printf '%q ' "$@")
  eval "exec env $(printf '%q ' "${SESSION_ENV[@]}") $line $extra" >>"$WORK/swayidle.log" 2>&1 &
  IDLE_PID=$!
  PIDS+=("$IDLE_PID")
}
end_swayidle() {
  kill "$IDLE_PID" 2>/dev/null
  wait "$IDLE_PID" 2>/dev/null
  local left
  left=$(saver_process)
  [[ -n $left ]] && kill -TERM "$left"
  poll_until "$WAIT_LIMIT" no_saver || bad "a saver is left running"
}

# 1. Idle: swayidle starts it, the garden shows, its process file names it; a key ends it.
run_swayidle
if poll_until "$WAIT_LIMIT" saver_started; then ok "swayidle starts the saver when the session is idle"
else bad "swayidle did not start it: $(tail -3 "$WORK/swayidle.log")"; exit 1; fi
SAVER_PID=$(saver_process)
wait_for_garden HEADLESS-1 && ok "the garden shows" || bad "no garden on the output"
poll_until "$WAIT_LIMIT" pid_file_is "$SAVER_PID" && ok "the saver's process file names it" ||
  bad "no process file $PID_FILE naming $SAVER_PID"
key a
if poll_until "$WAIT_LIMIT" process_gone "$SAVER_PID"; then ok "a key ends it"
else bad "a key did not end it"; kill "$SAVER_PID"; fi

# 2. The wheel, which the saver ignores, is input for swayidle: resume runs --stop.
if poll_until "$WAIT_LIMIT" saver_started; then
  SAVER_PID=$(saver_process)
  wait_for_garden HEADLESS-1 || bad "no garden the second time"
  pointer "scroll 3"
  if poll_until "$WAIT_LIMIT" process_gone "$SAVER_PID"; then ok "the wheel ends it through resume and --stop"
  else bad "the wheel did not end it (resume: $(tail -2 "$WORK/swayidle.log"))"; kill "$SAVER_PID"; fi
  no_pid_file() { [[ ! -e $PID_FILE ]] || ! pid_file_is "$SAVER_PID"; }
  poll_until "$WAIT_LIMIT" no_pid_file || bad "the ended saver's process file stays"
else
  bad "swayidle did not start it again after the key"
fi
end_swayidle

# 3. --stop when no saver runs (resume after a key ended it) is no error.
env "${SESSION_ENV[@]}" "$BIN" --stop 2>"$WORK/stop.log" && [[ ! -s $WORK/stop.log ]] &&
  ok "--stop with no saver running ends quietly with status 0" ||
  bad "--stop with no saver running: $(cat "$WORK/stop.log")"

# 4. A lock after the saver: without -w, swayidle fires it while the saver runs.
if command -v swaylock >/dev/null; then
  lock_process() { pgrep -f -- "^swaylock" | while read -r p; do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$SESSION_RUNTIME" && echo "$p"; done | head -1; }
  locked() { [[ -n $(lock_process) ]]; }
  run_swayidle timeout 6 "swaylock -f -c 000000"
  poll_until "$WAIT_LIMIT" saver_started || bad "swayidle did not start the saver before the lock"
  SAVER_PID=$(saver_process)
  if poll_until "$WAIT_LIMIT" locked; then
    if process_gone "$SAVER_PID"; then
      ok "the lock comes on time (the saver had ended by then)"
    else
      ok "the lock comes on time while the saver runs"
    fi
  else
    bad "no lock while the saver ran: $(tail -3 "$WORK/swayidle.log")"
  fi
  kill "$(lock_process)" 2>/dev/null
  end_swayidle
else
  echo "SKIP (part): swaylock is not installed: the lock's timeout is not tried"
fi

if errors=$(complaints "$WORK/swayidle.log"); then bad "in the log: $errors"; else ok "no protocol error or sanitizer report in the log"; fi
exit $FAIL
