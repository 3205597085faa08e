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

# Weston's own desktop before the saver, once its shell has drawn it: a plain colour, not the
# black of an output nothing has been drawn on yet.
desktop_drawn() {
  grim -o HEADLESS-1 "$WORK/desktop.png" 2>/dev/null || return 1
  read -r desktop_r desktop_g desktop_b < <(colours "$WORK/desktop.png" | sort | uniq -c |
                                           sort -rn | head -1 | awk '{print $2, $3, $4}')
  (( desktop_r + desktop_g + desktop_b > 0 ))
}
poll_until "$WAIT_LIMIT" desktop_drawn || bad "weston's desktop is not drawn"

WAYLAND_DISPLAY=marwick-weston start_saver /s "${DAYTIME[@]}"
if wait_for_garden HEADLESS-1; then ok "the full-screen fallback shows the garden"
else bad "no garden on weston's output"; fi
# Full screen: no cell of the picture is weston's desktop (a window placed on it, not full
# screen, would leave some of the desktop beside it).
left=$(colours "$WORK/HEADLESS-1.png" | awk -v r="$desktop_r" -v g="$desktop_g" -v b="$desktop_b" '
  function near(x, y) { return x - y <= 3 && y - x <= 3 }
  near($1, r) && near($2, g) && near($3, b) {n++} END {print n + 0}')
(( left == 0 )) && ok "it covers weston's whole output (no cell of its desktop's $desktop_r $desktop_g $desktop_b)" ||
  bad "$left cells of weston's desktop ($desktop_r $desktop_g $desktop_b) show"

key a
if ended "$SAVER_PID"; then
  [[ $EXIT_CODE -eq 0 ]] && ok "a key ends it with status 0" || bad "a key: exit status $EXIT_CODE"
else bad "a key: still running"; stop_saver; fi
if errors=$(complaints); then bad "in the log: $errors"; else ok "no protocol error or sanitizer report in the log"; fi
exit $FAIL
