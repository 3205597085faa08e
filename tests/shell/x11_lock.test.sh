#!/usr/bin/env bash
# /s and an X11 lock (i3lock, which grabs the keyboard and the pointer and covers the screen),
# whatever the order:
# - a lock started while the saver runs gets the keyboard (the saver holds no grab it would
#   fail on); the saver ends with status 0 and the screen shows the lock; after unlocking no
#   garden comes back;
# - a saver started while the lock holds the keyboard ends with status 0 instead of staying
#   drawn over the lock.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
command -v i3lock >/dev/null || skip "i3lock is not installed"
command -v import >/dev/null || skip "import (ImageMagick) is not installed"
start_xvfb 640x480x24

# The lock is plain red: the average of the screen is red only while it shows.
red_screen() {
  local r g b
  read -r r g b < <(import -silent -window root png:- 2>/dev/null | convert - -scale 1x1! -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' | awk '{print int($1), int($2), int($3)}')
  (( ${r:-0} > 200 && ${g:-255} < 40 && ${b:-255} < 40 ))
}
lock() {
  i3lock -n -c ff0000 >>"$WORK/i3lock.log" 2>&1 &
  LOCK_PID=$!
  PIDS+=("$LOCK_PID")
}
unlock() {
  kill "$LOCK_PID" 2>/dev/null
  wait "$LOCK_PID" 2>/dev/null
}
no_saver_window() { (( $(window_count) == 0 )); }

# 1. The saver first, then the lock.
start_saver /s
wait_for_window && wait_for_input || { bad "no saver window taking input"; exit 1; }
lock
t0=$(date +%s%N)
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "a lock started over the saver ends it with status 0 ($(( ($(date +%s%N) - t0) / 1000000 )) ms)" ||
    bad "the lock ended the saver with status $EXIT_CODE"
else
  bad "the saver still runs over the lock"; stop_saver
fi
if poll_until "$WAIT_LIMIT" red_screen; then ok "the screen shows the lock"
else bad "the lock does not show: $(tail -2 "$WORK/i3lock.log")"; fi
kill -0 "$LOCK_PID" 2>/dev/null && ok "the lock holds the keyboard and runs on" ||
  bad "the lock could not take the keyboard: $(tail -2 "$WORK/i3lock.log")"
unlock
no_saver_window && ok "after unlocking no garden comes back" || bad "a saver window is left after unlocking"

# 2. The lock first, then the saver.
lock
poll_until "$WAIT_LIMIT" red_screen || { bad "the lock does not show: $(tail -2 "$WORK/i3lock.log")"; exit 1; }
start_saver /s
t0=$(date +%s%N)
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "a saver started over the lock ends with status 0 ($(( ($(date +%s%N) - t0) / 1000000 )) ms)" ||
    bad "the saver over the lock ended with status $EXIT_CODE"
else
  bad "the saver stays over the lock"; stop_saver
fi
poll_until "$WAIT_LIMIT" red_screen && ok "the lock is what the screen shows" || bad "the lock is not on the screen"
unlock
no_saver_window && ok "after unlocking no garden shows" || bad "a saver window is left after unlocking"
exit $FAIL
