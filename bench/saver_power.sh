#!/usr/bin/env bash
# What the running saver costs: /s at 1280 x 720 on a private Xvfb (llvmpipe), the cores it
# uses and the frames a second it shows (counted at eglSwapBuffers), measured over SECONDS
# after WARMUP seconds, for each frame-rate limit given (the stored setting FrameRateLimit;
# 0 = no limit), one after the other in this sitting; then the same saver covered by another
# window (nothing of it seen), and the time from uncovering it to its next frame shown.
#   bench/saver_power.sh [BUILD_DIR] [--seconds S] [--warmup S] [LIMIT ...]   (default: 30 0)
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build
[[ $# -gt 0 && $1 != -* && ! $1 =~ ^[0-9]+$ ]] && { BUILD=$1; shift; }
SECONDS_MEASURED=20 WARMUP=10 LIMITS=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --seconds) SECONDS_MEASURED=$2; shift 2 ;;
    --warmup) WARMUP=$2; shift 2 ;;
    *) LIMITS+=("$1"); shift ;;
  esac
done
[[ ${#LIMITS[@]} -gt 0 ]] || LIMITS=(30 0)
BIN=$BUILD/bin/marwick3d
[[ -x $BIN ]] || { echo "no $BIN: build first"; exit 1; }
source "$ROOT/tests/shell/xvfb_session.sh"
export XDG_CONFIG_HOME=$WORK/config LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
start_xvfb 1280x720x24

# Counts the frames shown (tests/support/count_swaps.c).
source "$ROOT/tests/support/frame_counter.sh"
build_frame_counter
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# start LIMIT: the saver with that stored limit, warmed up; pid in $pid (false when it ended).
start() {
  write_settings 0
  printf '"FrameRateLimit"=dword:%08x\n' "$1" >>"$XDG_CONFIG_HOME/marwick3d/settings"
  rm -f "$WORK/swaps"
  MARWICK_SWAP_COUNT=$WORK/swaps LD_PRELOAD=$COUNTER_PRELOAD \
    "$BIN" --at "2009-03-05 13:30:00" /s >>"$WORK/saver.log" 2>&1 &
  pid=$!
  PIDS+=("$pid")
  sleep "$WARMUP"
  kill -0 "$pid" 2>/dev/null || { echo "$1: the saver ended early: $(tail -3 "$WORK/saver.log")"; return 1; }
}
# measure LABEL: cores, frames a second and processor ms a frame of $pid over SECONDS.
measure() {
  local t0 f0 s0 t1 f1 s1
  t0=$(ticks "$pid") f0=$(swaps) s0=$(date +%s.%N)
  sleep "$SECONDS_MEASURED"
  t1=$(ticks "$pid") f1=$(swaps) s1=$(date +%s.%N)
  awk -v t=$((t1 - t0)) -v f=$((f1 - f0)) -v s0="$s0" -v s1="$s1" -v hz="$hz" -v l="$1" 'BEGIN {
    d = s1 - s0; cores = t / hz / d; fps = f / d;
    printf "%-10s %8.3f %8.1f %18.1f\n", l, cores, fps, (f ? t / hz * 1000 / f : 0) }'
}
printf '%-10s %8s %8s %18s\n' "limit" "cores" "fps" "processor ms/frame"
for limit in "${LIMITS[@]}"; do
  start "$limit" || continue
  measure "$( ((limit)) && echo "$limit" || echo none)"
  kill "$pid"; wait "$pid" 2>/dev/null
done

# Covered: nothing of the saver is seen.
if start 30; then
  coproc COVER { "$HELPER" cover; }
  read -r _ <&"${COVER[0]}"
  sleep 1
  measure "covered"
  before=$(swaps) t0=$(date +%s%N)
  kill "$COVER_PID"; wait "$COVER_PID" 2>/dev/null
  while (( $(swaps) <= before )) && (( $(date +%s%N) - t0 < 10000000000 )); do sleep 0.002; done
  echo "uncovered: first frame shown after $(( ($(date +%s%N) - t0) / 1000000 )) ms"
  kill "$pid"; wait "$pid" 2>/dev/null
fi
