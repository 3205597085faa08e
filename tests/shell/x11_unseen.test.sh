#!/usr/bin/env bash
# /s draws only what can be seen (frames counted at eglSwapBuffers):
# - covered by another window (an override-redirect window over the whole screen), it shows
#   no frames, and reads its input all the while; uncovered, its frames come back;
# - with the monitor put to sleep (DPMS, where the server has it), the same;
# - a key ends it while it is covered.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 640x480x24
source "$HERE/../support/frame_counter.sh"
build_frame_counter

MARWICK_SWAP_COUNT=$WORK/swaps LD_PRELOAD=$COUNTER_PRELOAD start_saver /s
wait_for_window && wait_for_input || { bad "no saver window taking input"; exit 1; }
drawing || { bad "the saver shows no frames"; exit 1; }
ok "the saver draws ($(swaps) frames so far)"

# 1. Covered, then uncovered.
coproc COVER { "$HELPER" cover; }
PIDS+=("$COVER_PID")
read -r -t "$WAIT_LIMIT" _ <&"${COVER[0]}" || bad "the covering window did not appear"
still && ok "covered by another window, it shows no frames" ||
  bad "covered by another window, it still draws"
kill -0 "$SAVER_PID" 2>/dev/null || { bad "the saver ended under the cover"; exit 1; }
kill "$COVER_PID" 2>/dev/null; wait "$COVER_PID" 2>/dev/null
drawing && ok "uncovered, its frames come back" || bad "uncovered, no frames come back"

# 2. The monitor asleep, where the server can do it.
if "$HELPER" dpms has; then
  "$HELPER" dpms off || bad "the monitor could not be put to sleep"
  still && ok "with the monitor asleep, it shows no frames" || bad "with the monitor asleep, it still draws"
  "$HELPER" dpms on
  drawing && ok "with the monitor awake, its frames come back" || bad "the monitor is awake and no frames come back"
else
  echo "note: this X server has no DPMS: the monitor's sleep is not tried here"
fi

# 3. Covered, a key still ends it.
coproc COVER { "$HELPER" cover; }
PIDS+=("$COVER_PID")
read -r -t "$WAIT_LIMIT" _ <&"${COVER[0]}" || bad "the covering window did not appear"
still || bad "covered again, it still draws"
xdotool key space
ended "$SAVER_PID" && [[ $EXIT_CODE -eq 0 ]] && ok "covered, a key ends it with status 0" ||
  bad "covered, a key does not end it (status ${EXIT_CODE:-none})"
kill "$COVER_PID" 2>/dev/null; wait "$COVER_PID" 2>/dev/null
exit "$FAIL"
