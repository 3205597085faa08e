#!/usr/bin/env bash
# The same clock, seed and size drawn on Wayland (/s on a headless sway's 640x480 output, its
# frame shown through EGL's Wayland platform and taken by grim) and by --snapshot agree, within
# the picture-compare limits the Wine test uses. MARWICK_STILL_CLOCK=1 holds the running saver
# at its --at time, so that it keeps showing the frame --snapshot draws; the saver seeds its
# garden from that local time, ((day * 24 + hour) * 60 + minute) * 60 + second.
BIN=$1
source "$(dirname "$0")/wayland_session.sh"
COMPARE=$(dirname "$BIN")/picture_compare
[[ -x $COMPARE ]] || skip "no picture_compare beside $BIN"
start_sway 1

AT=${DAYTIME[1]}  # 2009-03-05 13:30:00
SEED=$(( ((5 * 24 + 13) * 60 + 30) * 60 + 0 ))
MEAN_LIMIT=10 P99_LIMIT=140 BLOCK_P99_LIMIT=30

"$BIN" --snapshot "$WORK/snapshot.png" --size 640x480 --at "$AT" --seed "$SEED" >"$WORK/snapshot.log" 2>&1 ||
  { bad "--snapshot failed: $(cat "$WORK/snapshot.log")"; exit 1; }
MARWICK_STILL_CLOCK=1 start_saver /s --at "$AT"

# The loading screen comes first; the garden's frame then stays.
agrees() {
  grim -o HEADLESS-1 "$WORK/wayland.png" 2>/dev/null &&
    "$COMPARE" "$WORK/snapshot.png" "$WORK/wayland.png" --mean "$MEAN_LIMIT" --p99 "$P99_LIMIT" \
      --block-p99 "$BLOCK_P99_LIMIT" >"$WORK/compare.txt" 2>&1
}
if poll_until "$WAIT_LIMIT" agrees; then
  ok "drawn on Wayland and by --snapshot: $(head -1 "$WORK/compare.txt" | cut -c30-) (limits: mean $MEAN_LIMIT, p99 $P99_LIMIT, blocks' p99 $BLOCK_P99_LIMIT)"
else
  bad "Wayland's picture and --snapshot's differ: $(tr '\n' ' ' <"$WORK/compare.txt")"
fi
cp "$WORK/wayland.png" "$(dirname "$BIN")/../test-output/wayland-still.png" 2>/dev/null
stop_saver
exit $FAIL
