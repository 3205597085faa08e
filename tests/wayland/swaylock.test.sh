#!/usr/bin/env bash
# The lock screen wins, whatever the order, on headless sway with swaylock (the input inhibitor
# on sway 1.7; a lock that comes later is drawn under the saver there):
# - a lock started while the saver runs: the saver ends with status 0, the output shows the
#   lock, and after unlocking no garden comes back;
# - a saver started while the session is locked never gets the keyboard: it ends with status
#   0 instead of running under the lock, which stays on the output throughout.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
command -v swaylock >/dev/null || skip "swaylock is not installed"
start_sway 1
start_pointer  # sway 1.7 shows a lock taking the input by the pointer leaving us

# The lock is plain red: nothing else on the output is.
red_on() {
  local png=$WORK/lock.png r g b
  grim -o HEADLESS-1 "$png" 2>/dev/null || return 1
  read -r r g b < <(convert "$png" -scale 1x1! -depth 8 txt:- |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' | awk '{print int($1), int($2), int($3)}')
  (( r > 200 && g < 40 && b < 40 ))
}
not_red() { ! red_on; }
lock() {
  swaylock -c ff0000 >>"$WORK/swaylock.log" 2>&1 &
  LOCK_PID=$!
  PIDS+=("$LOCK_PID")
}
# swaylock unlocks on SIGUSR1, as after a right password.
unlock() {
  kill -USR1 "$LOCK_PID"
  poll_until "$WAIT_LIMIT" process_gone "$LOCK_PID" || bad "swaylock did not unlock"
}

# 1. The saver first, then the lock.
start_saver /s "${DAYTIME[@]}"
wait_for_garden HEADLESS-1 || { bad "no garden before the lock"; exit 1; }
lock
t0=$(date +%s%N)
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "a lock started over the saver ends it with status 0 ($(( ($(date +%s%N) - t0) / 1000000 )) ms)" ||
    bad "the lock ended the saver with status $EXIT_CODE"
else
  bad "the saver still runs under the lock"; stop_saver
fi
poll_until "$WAIT_LIMIT" red_on && ok "the output shows the lock" || bad "the lock does not show"
unlock
poll_until "$WAIT_LIMIT" not_red || bad "the lock stays on the output after unlocking"
garden_on HEADLESS-1 && bad "the garden is back after unlocking" || ok "after unlocking no garden comes back"

# 2. The lock first, then the saver.
lock
poll_until "$WAIT_LIMIT" red_on || { bad "the lock does not show"; exit 1; }
start_saver /s "${DAYTIME[@]}"
t0=$(date +%s%N)
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "a saver started under the lock ends with status 0 ($(( ($(date +%s%N) - t0) / 1000000 )) ms)" ||
    bad "the saver under the lock ended with status $EXIT_CODE"
else
  bad "the saver runs on under the lock"; stop_saver
fi
red_on && ok "the lock stayed on the output" || bad "the lock is not what the output shows"
unlock
poll_until "$WAIT_LIMIT" not_red || bad "the lock stays on the output after unlocking"
garden_on HEADLESS-1 && bad "the garden shows after unlocking" || ok "after unlocking no garden shows"

if errors=$(complaints); then bad "in the log: $errors"; else ok "no protocol error or sanitizer report in the log"; fi
exit $FAIL
