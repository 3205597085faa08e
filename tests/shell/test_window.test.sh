#!/usr/bin/env bash
# /t under Xvfb: a 600 x 400 window at (50, 50); keys and clicks are ignored; closing the
# window (the window manager's close, or destroying it) ends the run with exit status 0.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1024x24

start_saver /t
wait_for_window || { bad "no test window"; exit 1; }
id=$(xdotool search --class "Marwick 3D SS" | head -1)
geometry=$(xdotool getwindowgeometry "$id")
if grep -q "Position: 50,50" <<<"$geometry" && grep -q "Geometry: 600x400" <<<"$geometry"; then
  ok "600 x 400 at (50, 50)"
else
  bad "window geometry: $geometry"
fi
xdotool mousemove 200 200 click 1 click 3
xdotool key --window "$id" a
xdotool key --window "$id" Escape
if still_running "$SAVER_PID" 1; then ok "keys and clicks are ignored"; else bad "input ended it"; fi
"$HELPER" close "$id"
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "closing the window ends it" || bad "exit status $EXIT_CODE"
else
  bad "still running after close"; stop_saver
fi

start_saver /t
wait_for_window || { bad "no second test window"; exit 1; }
id=$(xdotool search --class "Marwick 3D SS" | head -1)
xdotool windowclose "$id"
if ended "$SAVER_PID"; then ok "destroying the window ends it"; else bad "still running"; stop_saver; fi
exit $FAIL
