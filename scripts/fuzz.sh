#!/usr/bin/env bash
# The fuzzing campaign: fuzz.sh [SECONDS]
#
# Builds every libFuzzer target of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then runs each one for SECONDS (default 600), two
# at a time, starting from its checked-in seeds in fuzz/corpus/. Inputs found on the way go to
# build-fuzz/corpus/<target>/ (the repository's corpus stays as it is); inputs that crash,
# leak, hang or run out of memory go to build-fuzz/findings/<target>/. Prints one line per
# target: runs, executions per second, coverage (edges reached) and findings.
#
# Exit status: 0 when no target found anything, 1 when one did, 2 for a usage error.
#
# FUZZ_JOBS (2) targets run at once; FUZZ_TARGETS="archive emd_model" runs only those.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
if [[ ! $seconds =~ ^[0-9]+$ ]] || (( seconds < 1 )); then
  echo "usage: scripts/fuzz.sh [SECONDS]   (seconds per target, default 600)" >&2
  exit 2
fi
jobs=${FUZZ_JOBS:-2}
build=$root/build-fuzz

# The seed folder of each target under fuzz/corpus/.
declare -A seeds=(
  [archive]=archive
  [audio_ogg_stb]=vorbis
  [camera_tracks]=camera_tracks
  [caption_table]=caption_table
  [defaults_file]=defaults_file
  [dialog_bitmap]=images
  [emd_model]=emd_model
  [esa_animation]=esa_animation
  [grass_map]=grass_map
  [image_bmp]=images
  [image_convert]=image_convert
  [image_jpeg]=images
  [image_tga]=images
  [object_map]=object_map
  [pe_image]=pe_image
  [settings_store]=settings_store
  [terrain_map]=terrain_map
  [texture_cache_file]=texture_cache
  [vorbis_stream]=vorbis
  [vs11_assemble]=vs11
  [vs11_translate]=vs11
  [wav_reader]=sound
  [window_bitmap]=images
  [xscreensaver_programs]=xscreensaver
)

"$root/scripts/setup.sh"
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMARWICK_FUZZ=ON -DMARWICK_TESTS=OFF -DMARWICK_BENCH=OFF

targets=()
for src in "$root"/fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  if [[ -n ${FUZZ_TARGETS:-} && " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  if [[ -z ${seeds[$name]:-} ]]; then
    echo "fuzz.sh: $name has no seed folder in scripts/fuzz.sh" >&2
    exit 1
  fi
  targets+=("$name")
done

logs=$build/logs
mkdir -p "$logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run_target NAME SEEDS: one campaign; its log is build-fuzz/logs/NAME.log.
run_target() {
  local name=$1 seedFolder=$2
  local found=$build/findings/$name scratch=$build/corpus/$name
  mkdir -p "$found" "$scratch"
  # -timeout: an input that takes 10 s is a hang; -rss_limit_mb: one that needs 2 GB a leak.
  "$build/bin/fuzz_$name" "$scratch" "$root/fuzz/corpus/$seedFolder" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" >"$logs/$name.log" 2>&1 || true
}
export -f run_target
export build root seconds logs

echo "fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at a time"
for name in "${targets[@]}"; do echo "$name ${seeds[$name]}"; done |
  xargs -P "$jobs" -n 2 bash -c 'run_target "$1" "$2"' _

# The summary: libFuzzer's final statistics and what the findings folder holds.
status=0
printf '%-16s %12s %10s %9s %9s\n' target runs exec/s coverage findings
for name in "${targets[@]}"; do
  log=$logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$build/findings/$name" -type f | wc -l)
  if [[ -z $runs ]] && (( found == 0 )); then found=1; fi  # it died before its statistics
  (( found == 0 )) || status=1
  printf '%-16s %12s %10s %9s %9s\n' "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$found"
done
if (( status != 0 )); then
  echo "findings: build-fuzz/findings/<target>/, logs: build-fuzz/logs/<target>.log"
fi
exit $status
