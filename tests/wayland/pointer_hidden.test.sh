#!/usr/bin/env bash
# /s on headless sway hides the pointer from its first frame: the request that hides the
# cursor over the saver's surface (wl_pointer.set_cursor with no surface) goes out before the
# surface's second frame, not after the scene's load, which comes between the two. Read from
# the saver's own protocol trace (WAYLAND_DEBUG), the order of requests on the wire.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
start_sway 1
start_pointer
pointer "move 5 5" || { bad "the pointer helper failed"; exit 1; }  # over the output, where the saver will be

WAYLAND_DEBUG=client start_saver /s "${DAYTIME[@]}"
wait_for_garden HEADLESS-1 || { bad "no garden"; stop_saver; exit 1; }
stop_saver
# The first surface given a buffer is the cover's; count its buffers until the cursor is hidden.
order=$(awk '
  /-> wl_surface@[0-9]+\.attach\(wl_buffer/ {
    match($0, /wl_surface@[0-9]+/); s = substr($0, RSTART, RLENGTH)
    if (first == "") first = s
    if (s == first) frames++
  }
  /-> wl_pointer@[0-9]+\.set_cursor\([0-9]+, nil/ { print "hidden after frame " frames + 0; found = 1; exit }
  END { if (!found) print "never hidden (" frames + 0 " frames)" }' "$WORK/saver.log")
[[ $order == "hidden after frame 1" ]] && ok "the pointer is hidden from the first frame on" ||
  bad "the pointer over the first frame: $order"
exit $FAIL
