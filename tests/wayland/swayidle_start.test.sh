#!/usr/bin/env bash
# swayidle starts the saver when the session is idle and input ends it, with the lines the
# README gives: `swayidle timeout N 'marwick3d /s' resume '...'`, with a timeout of a second.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
command -v swayidle >/dev/null || skip "swayidle is not installed"
start_sway 1

saver_process() { pgrep -f -- "^$BIN /s" | head -1; }
saver_started() { [[ -n $(saver_process) ]]; }

swayidle -d timeout 1 "$BIN /s --at '${DAYTIME[1]}' >>$WORK/saver.log 2>&1" \
  resume "touch $WORK/resumed" >"$WORK/swayidle.log" 2>&1 &
IDLE_PID=$!
PIDS+=("$IDLE_PID")
if poll_until "$WAIT_LIMIT" saver_started; then ok "swayidle starts the saver when the session is idle"
else bad "swayidle did not start it: $(tail -3 "$WORK/swayidle.log")"; exit 1; fi
SAVER_PID=$(saver_process)
wait_for_garden HEADLESS-1 && ok "the garden shows" || bad "no garden on the output"

key a
if poll_until "$WAIT_LIMIT" process_gone "$SAVER_PID"; then ok "a key ends it"
else bad "a key did not end it"; kill "$SAVER_PID"; fi
if poll_until "$WAIT_LIMIT" test -e "$WORK/resumed"; then ok "swayidle sees the session active again (resume)"
else bad "swayidle did not run its resume command"; fi
# swayidle would start it again after the next idle second.
kill "$IDLE_PID"
wait "$IDLE_PID" 2>/dev/null
pkill -TERM -f -- "^$BIN /s"
if errors=$(protocol_errors); then bad "protocol errors: $errors"; else ok "no protocol error"; fi
exit $FAIL
