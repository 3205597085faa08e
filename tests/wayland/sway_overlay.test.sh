#!/usr/bin/env bash
# /s on a headless sway with two outputs: the overlay covers both with the garden, over a
# full-screen window that is back, unchanged, after the end; it ends with status 0 on a key, a
# click, a right click and a travelling pointer (ExitOnMouseMove on), and not on a jitter of a
# pixel or two, the wheel, Alt alone or a key held down when it appeared (as /s on X11); an
# output added while it runs gets the garden; SIGTERM ends it with 0; no protocol error.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
start_sway 2
start_pointer

# A full-screen window on the first output, which the overlay must cover and give back.
WINDOW_SHOT=
if command -v weston-clickdot >/dev/null; then
  weston-clickdot >>"$WORK/window.log" 2>&1 &
  PIDS+=("$!")
  window_mapped() { swaymsg -t get_tree | grep -q '"app_id": "org.freedesktop.weston.wayland-clickdot"'; }
  if poll_until "$WAIT_LIMIT" window_mapped &&
     swaymsg '[app_id="org.freedesktop.weston.wayland-clickdot"] fullscreen enable' >/dev/null; then
    sleep 1  # the compositor draws the window at its new size
    WINDOW_SHOT=$WORK/window-before.png
    grim -o HEADLESS-1 "$WINDOW_SHOT"
  fi
fi
[[ -n $WINDOW_SHOT ]] || echo "note: weston-clickdot is missing; the window underneath is not checked"

# The overlay: the garden on both outputs.
start_saver /s "${DAYTIME[@]}"
for output in HEADLESS-1 HEADLESS-2; do
  if wait_for_garden "$output"; then ok "the garden covers $output"; else bad "no garden on $output"; fi
done
cp "$WORK/HEADLESS-2.png" "$(dirname "$BIN")/../test-output/wayland-overlay.png" 2>/dev/null

# After the end the window underneath shows again as it was.
window_back() { grim -o HEADLESS-1 "$WORK/window-after.png" &&
                (( $(compare -metric AE -fuzz 2% "$WINDOW_SHOT" "$WORK/window-after.png" null: 2>&1 |
                     cut -d' ' -f1 | cut -d. -f1) < 640 * 480 / 100 )); }
if pointer "click left"; then
  if ended "$SAVER_PID"; then
    [[ $EXIT_CODE -eq 0 ]] && ok "a click ends it with status 0" || bad "a click: exit status $EXIT_CODE"
    if [[ -n $WINDOW_SHOT ]]; then
      if poll_until "$WAIT_LIMIT" window_back; then ok "the full-screen window underneath is back"
      else bad "the window underneath does not show as before"; fi
    fi
  else bad "a click: still running"; stop_saver; fi
else bad "the pointer helper failed"; fi

# The other input cases, each on a fresh run.
jitter() { pointer "move 1 0" && pointer "move -1 0" && pointer "move 0 2" && pointer "move 0 -2" &&
           pointer "move 2 1"; }
held_key() {  # a key pressed before the overlay appears, released while it shows
  wtype -P space -s "$(( WAIT_LIMIT * 1000 ))" -p space 2>>"$WORK/wtype.log" &
  HELD=$!
  PIDS+=("$HELD")
}
release_held() { kill "$HELD" 2>/dev/null; wait "$HELD" 2>/dev/null; return 0; }

run_case() {  # run_case NAME WANT_END BEFORE ACTIONS...
  local name=$1 wantEnd=$2 before=$3; shift 3
  $before
  start_saver /s "${DAYTIME[@]}"
  if ! wait_for_garden HEADLESS-1; then bad "$name: the overlay did not show"; stop_saver; return; fi
  if ! "$@"; then bad "$name: the input did not go through"; stop_saver; return; fi
  if [[ $wantEnd == yes ]]; then
    if ended "$SAVER_PID"; then
      [[ $EXIT_CODE -eq 0 ]] && ok "$name" || bad "$name: exit status $EXIT_CODE"
    else bad "$name: still running"; stop_saver; fi
  else
    if still_running "$SAVER_PID" 2; then ok "$name"; else bad "$name: it ended"; fi
    stop_saver
  fi
}
run_case "a key ends it" yes : key a
run_case "a right click ends it" yes : pointer "click right"
run_case "a travelling pointer ends it (31 moves)" yes : pointer "moves 40 6 3"
run_case "a jitter of a pixel or two does not end it" no : jitter
run_case "the wheel does not end it" no : pointer "scroll 3"
run_case "Alt alone does not end it" no : key Alt_L
run_case "a key held when it appears does not end it" no held_key release_held

# An output added while it runs gets the garden; SIGTERM then ends it with status 0.
start_saver /s "${DAYTIME[@]}"
wait_for_garden HEADLESS-1 || bad "the overlay did not show"
swaymsg create_output >/dev/null
poll_until "$WAIT_LIMIT" outputs_are 3 || bad "sway did not add an output"
added=$(output_names | grep -vx 'HEADLESS-[12]' | head -1)
if [[ -n $added ]] && wait_for_garden "$added"; then ok "the added output $added gets the garden"
else bad "no garden on the added output '$added'"; fi
sigterm_ends_with_0

if errors=$(complaints); then bad "in the log: $errors"; else ok "no protocol error or sanitizer report in the log"; fi
exit $FAIL
