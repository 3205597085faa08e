#!/usr/bin/env bash
# On headless sway, the saver draws only what the compositor will show (frames shown counted
# at eglSwapBuffers, frames drawn at glClear): its test window (-window, a toplevel) on a
# workspace that is switched away gets no frame callbacks, and the saver then draws nothing
# while it still handles its window's messages; back on that workspace, its frames come back.
# (Headless sway 1.7 cannot power an output off or disable it, so the overlay of /s is never
# hidden here; it waits for the same callbacks.)
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
start_sway 1
source "$(dirname "$0")/../support/frame_counter.sh"
build_frame_counter
workspace() { swaymsg workspace "$1" >/dev/null || bad "sway did not switch to workspace $1"; }
has_view() { swaymsg -t get_tree 2>/dev/null | grep -q '"app_id": "marwick3d"\|"name": "Marwick 3D SS"'; }

MARWICK_SWAP_COUNT=$WORK/swaps LD_PRELOAD=$COUNTER_PRELOAD start_saver -window "${DAYTIME[@]}"
poll_until "$WAIT_LIMIT" has_view || { bad "no test window"; exit 1; }
drawing || { bad "the saver shows no frames"; exit 1; }
ok "the test window draws ($(swaps) frames so far)"

workspace 2
still && ok "its workspace switched away, it draws nothing" || bad "its workspace switched away, it still draws"
kill -0 "$SAVER_PID" 2>/dev/null || { bad "the saver ended while hidden"; exit 1; }
workspace 1
drawing && ok "back on its workspace, its frames come back" || bad "back on its workspace, no frames come back"

workspace 2
still || bad "hidden again, it still draws"
stop_saver
exit "$FAIL"
