#!/usr/bin/env bash
# --background on a headless sway: the garden on every output's background layer, under the
# windows (a full-screen window stays on top of it), taking no input (keys, clicks and a
# travelling pointer leave it running), until SIGTERM ends it with status 0; without a
# Wayland compositor it refuses to start.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
start_sway 2
start_pointer

start_saver --background "${DAYTIME[@]}"
for output in HEADLESS-1 HEADLESS-2; do
  if wait_for_garden "$output"; then ok "the garden is the background of $output"
  else bad "no garden on $output"; fi
done

key a
pointer "click left" && pointer "moves 40 6 3" && pointer "scroll 2" || bad "the pointer helper failed"
if still_running "$SAVER_PID" 2; then ok "keys, clicks and motion do not end it"
else bad "input ended it"; fi

# A window opened over it covers it: the background layer is below every window.
if command -v weston-clickdot >/dev/null; then
  weston-clickdot >>"$WORK/window.log" 2>&1 &
  PIDS+=("$!")
  over() { ! garden_on HEADLESS-1 && swaymsg -t get_tree | grep -q wayland-clickdot; }
  if poll_until "$WAIT_LIMIT" over; then ok "a window opened on top covers it"
  else bad "the garden still shows over the window"; fi
fi

sigterm_ends_with_0
# Without a Wayland compositor there is no background layer: it says so and does not start.
out=$(env -u WAYLAND_DISPLAY "$BIN" --background 2>&1); code=$?
if [[ $code -eq 1 && $out == *"no Wayland compositor"* ]]; then ok "--background without Wayland: status 1, and why"
else bad "--background without Wayland: status $code: $out"; fi
if errors=$(complaints); then bad "in the log: $errors"; else ok "no protocol error or sanitizer report in the log"; fi
exit $FAIL
