#!/usr/bin/env bash
# Monitors changing while the saver runs do not upset it; two RandR monitors side by side:
# /s covers each with its own window; input on the second one ends the saver.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1024x24
start_saver /s
wait_for_window || { bad "no saver window"; exit 1; }
"$HELPER" monitors || skip "this X server cannot define RandR monitors"
if still_running "$SAVER_PID" 1; then ok "a monitor change while running is survived"; else bad "it ended"; fi
wait_for_input || bad "no keyboard after the change"
xdotool key space
ended "$SAVER_PID" || { bad "no end after the change"; stop_saver; }

start_saver /s
wait_for_window 2 || { bad "fewer than two saver windows: $(window_count)"; exit 1; }
geometries=$(for w in $(xdotool search --class "Marwick 3D SS"); do
  xdotool getwindowgeometry "$w" | tr -d '\n'; echo; done | sort)
if grep -q "Position: 0,0.*Geometry: 640x1024" <<<"$geometries" &&
   grep -q "Position: 640,0.*Geometry: 640x1024" <<<"$geometries"; then
  ok "one window per monitor"
else
  bad "windows: $geometries"
fi
wait_for_input || bad "the saver does not hold the keyboard"
xdotool mousemove 1000 500 click 1
if ended "$SAVER_PID"; then ok "a click on the second monitor ends it"; else bad "still running"; stop_saver; fi
exit $FAIL
