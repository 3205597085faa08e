#!/usr/bin/env bash
# A hosted run (-window-id, XSCREENSAVER_WINDOW): draws into the host's window, takes no
# input decisions, makes no window of its own, keeps running, ends cleanly on SIGTERM and
# SIGINT (as killed by that signal, as a host expects) and leaves the host's window in place.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1024x24

coproc HOST { "$HELPER" window 640 480; }
PIDS+=("$HOST_PID")
read -r -u "${HOST[0]}" host || { bad "no host window"; exit 1; }
write_settings 1

hosted_case() {  # hosted_case NAME SIGNAL COMMAND...
  local name=$1 sig=$2; shift 2
  "$@" >>"$WORK/saver.log" 2>&1 &
  SAVER_PID=$!
  PIDS+=("$SAVER_PID")
  sleep 1
  xdotool mousemove 30 30 click 1 key a
  for i in $(seq 35); do xdotool mousemove $(( 40 + i )) 40; done
  if still_running "$SAVER_PID" 1; then ok "$name keeps running through input"; else bad "$name ended"; return; fi
  [[ $(window_count) -eq 0 ]] && ok "$name makes no window of its own" || bad "$name made a window"
  kill -"$sig" "$SAVER_PID"
  if ended "$SAVER_PID"; then
    [[ $EXIT_CODE -eq $((128 + $(kill -l "$sig"))) ]] && ok "$name ends as killed by SIG$sig" ||
      bad "$name: exit $EXIT_CODE"
  else
    bad "$name ignores SIG$sig"; stop_saver
  fi
  "$HELPER" exists "$host" && ok "$name leaves the host's window" || bad "$name: host window gone"
}

hosted_case "-window-id" TERM "$BIN" -window-id "$host"
hosted_case "XSCREENSAVER_WINDOW" INT env XSCREENSAVER_WINDOW="$(printf '0x%x' "$host")" "$BIN"
hosted_case "-root" TERM "$BIN" -root
exec {HOST[1]}>&-
exit $FAIL
