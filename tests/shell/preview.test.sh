#!/usr/bin/env bash
# /p ID under Xvfb: a child filling the host's window; input never ends it; it ends when the
# host destroys its window.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1024x24

coproc HOST { "$HELPER" window 152 112; }
PIDS+=("$HOST_PID")
read -r -u "${HOST[0]}" host || { bad "no host window"; exit 1; }
write_settings 1  # even with ExitOnMouseMove on
start_saver /p "$host"
wait_for_window || { bad "no preview window"; exit 1; }
child=$(xdotool search --class "Marwick 3D SS" | head -1)
geometry=$(xdotool getwindowgeometry "$child")
grep -q "Geometry: 152x112" <<<"$geometry" && ok "the child fills the host" || bad "$geometry"
for i in $(seq 40); do xdotool mousemove $(( 5 + i % 100 )) $(( 5 + i % 50 )); done
xdotool mousemove 20 20 click 1 click 3 key a key Escape
if still_running "$SAVER_PID" 1; then ok "input never ends the preview"; else bad "input ended it"; fi
exec {HOST[1]}>&-  # the host closes: its window is destroyed
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "the host destroying its window ends it" || bad "exit $EXIT_CODE"
else
  bad "still running without its host"; stop_saver
fi
exit $FAIL
