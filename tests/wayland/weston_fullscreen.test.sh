#!/usr/bin/env bash
# /s on weston, which has no layer shell: the full-screen fallback (an xdg-shell toplevel made
# full-screen on the output) shows the garden over weston's whole output, its panel included,
# and a key ends it with status 0. Weston runs nested in a headless sway (its Wayland backend),
# so that sway's seat, which wtype can type into, is weston's seat too, and grim sees weston's
# output through sway's.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
command -v weston >/dev/null || skip "weston is not installed"
start_sway 1
SWAY_DISPLAY=$WAYLAND_DISPLAY

weston --backend=wayland-backend.so --use-pixman --width=640 --height=480 --socket=marwick-weston \
  >"$WORK/weston.log" 2>&1 &
PIDS+=("$!")
poll_until "$WAIT_LIMIT" socket_in_runtime marwick-weston ||
  skip "weston does not start nested here: $(tail -3 "$WORK/weston.log")"
# Weston's window fills sway's output, so that weston's output is all there is to see.
weston_window() { swaymsg -t get_tree | grep -q '"name": "Weston Compositor'; }
poll_until "$WAIT_LIMIT" weston_window && swaymsg '[title="^Weston Compositor"] fullscreen enable' >/dev/null ||
  bad "weston's window is not full screen on sway"
if command -v weston-info >/dev/null &&
   WAYLAND_DISPLAY=marwick-weston weston-info 2>/dev/null | grep -q zwlr_layer_shell_v1; then
  skip "this weston offers the layer shell: the fallback is not what runs"
fi

WAYLAND_DISPLAY=marwick-weston start_saver /s "${DAYTIME[@]}"
if wait_for_garden HEADLESS-1; then ok "the full-screen fallback shows the garden"
else bad "no garden on weston's output"; fi
# Full screen: no cell of the picture is weston's own grey desktop (a window placed on it,
# not full screen, would leave some grey beside it).
grey=$(colours "$WORK/HEADLESS-1.png" | awk '{max = $1; min = $1
  for (i = 2; i <= 3; ++i) { if ($i > max) max = $i; if ($i < min) min = $i }
  if (max - min < 6) n++} END {print n + 0}')
(( grey == 0 )) && ok "it covers weston's whole output (full screen)" || bad "$grey cells of weston's grey desktop show"

key a
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "a key ends it with status 0" || bad "a key: exit status $EXIT_CODE"
else bad "a key: still running"; stop_saver; fi
if errors=$(protocol_errors); then bad "protocol errors: $errors"; else ok "no protocol error"; fi
exit $FAIL
