#!/usr/bin/env bash
# A second start exits at once, without a window, while the first runs; a hosted run is
# never refused.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1024x24

start_saver /s
first=$SAVER_PID
wait_for_window || { bad "no first saver"; exit 1; }
for args in "/s" "/t"; do
  start_saver $args
  if ended "$SAVER_PID"; then
    [[ $EXIT_CODE -eq 0 ]] && ok "a second $args exits" || bad "second $args: exit $EXIT_CODE"
  else
    bad "a second $args keeps running"; stop_saver
  fi
  [[ $(window_count) -eq 1 ]] || bad "the second $args made a window"
done
kill -0 "$first" 2>/dev/null && ok "the first one still runs" || bad "the first one ended"
SAVER_PID=$first
wait_for_input || bad "the first one does not hold the keyboard"
xdotool key space
ended "$first" && ok "the first one ends on a key" || { bad "first still running"; stop_saver; }
exit $FAIL
