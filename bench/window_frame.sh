#!/usr/bin/env bash
# Frames per second of the garden shown in the saver's full-screen window at 1280 x 720, on a
# private Xvfb and on a private headless sway (the Wayland tests' set-up), the same scene, one
# after the other on this machine; then the two side by side.
#   bench/window_frame.sh [BUILD_DIR] [--frames N]
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
shift $(( $# > 0 ? 1 : 0 ))
BIN=$BUILD/bin/marwick3d
BENCH=$BUILD/bin/bench_window_frame
[[ -x $BENCH ]] || { echo "no $BENCH: build the benchmarks first"; exit 1; }
source "$ROOT/tests/wayland/wayland_session.sh"
start_xvfb 1280x720x24
start_sway 1 1280x720
rows=()
for system in x11 wayland; do
  out=$("$BENCH" "--$system" "$@" 2>"$WORK/bench-$system.err") || { echo "$system: $(cat "$WORK/bench-$system.err")"; continue; }
  grep -v '^table-row' <<<"$out"
  rows+=("$(grep '^table-row' <<<"$out")")
done
echo
printf '%-10s %8s %14s\n' "1280x720" "fps" "processor ms"
for row in "${rows[@]}"; do
  read -r _ name fps cpu <<<"$row"
  printf '%-10s %8s %14s\n' "$name" "$fps" "$cpu"
done
