# Sourced by process tests: the saver's frames counted by tests/support/count_swaps.c, which
# the test preloads into it (after start_xvfb / start_sway, which set WORK and the skips).
#
#   build_frame_counter
#   MARWICK_SWAP_COUNT=$WORK/swaps LD_PRELOAD=$COUNTER_PRELOAD start_saver ...
#   drawing || bad ...;  still || bad ...
build_frame_counter() {
  cc -shared -fPIC -o "$WORK/count_swaps.so" "$(dirname "${BASH_SOURCE[0]}")/count_swaps.c" -ldl \
    2>"$WORK/cc-swaps.log" || skip "the frame counter does not build: $(head -1 "$WORK/cc-swaps.log")"
  # A sanitizer build's runtime must come first among the preloaded libraries.
  COUNTER_PRELOAD=$WORK/count_swaps.so
  local asan
  asan=$(ldd "${BIN:-/bin/true}" 2>/dev/null | awk '/libasan/ {print $3; exit}')
  [[ -n $asan ]] && COUNTER_PRELOAD="$asan $COUNTER_PRELOAD"
}
# Frames shown (eglSwapBuffers) and frames drawn (each clears its scene).
swaps() { local n; n=$(od -An -tu8 -N8 "$WORK/swaps" 2>/dev/null | tr -d ' '); echo "${n:-0}"; }
clears() { local n; n=$(od -An -tu8 -j8 -N8 "$WORK/swaps" 2>/dev/null | tr -d ' '); echo "${n:-0}"; }
more_than() { (( $(swaps) > $1 )); }
# drawing: the frames shown go on growing (three more), within the wait limit.
drawing() { local from; from=$(swaps); poll_until "$WAIT_LIMIT" more_than $((from + 2)); }
# still: no more than one frame shown and two drawn (one may be under way) in the next two
# seconds, after the saver had a moment to see the change.
still() {
  sleep 0.5
  local shown drawn; shown=$(swaps) drawn=$(clears)
  sleep 2
  (( $(swaps) <= shown + 1 && $(clears) <= drawn + 2 ))
}
