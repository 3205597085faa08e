#!/usr/bin/env bash
# The fuzzing campaign, or its short check:
#   fuzz.sh [SECONDS]   campaign: every target for SECONDS (default 600)
#   fuzz.sh --check     check: every target over its seeds and kept findings, then 5 s each
#
# Builds every libFuzzer target of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and names each target that fails to build.
#
# The campaign runs each target for SECONDS, two at a time, starting from its checked-in seeds
# in fuzz/corpus/. Inputs found on the way go to build-fuzz/corpus/<target>/ (the repository's
# corpus stays as it is); inputs that crash, leak, hang or run out of memory go to
# build-fuzz/findings/<target>/. Prints one line per target: runs, executions per second,
# coverage (edges reached) and findings.
#
# The check (scripts/test.sh's stage "fuzz") first runs each target once over every seed of
# fuzz/corpus/<seed folder>/ and every kept finding of fuzz/regressions/<target>/, naming the
# input that fails; then fuzzes each for FUZZ_CHECK_SECONDS (5), two at a time, from its
# seeds alone (a fresh scratch corpus each time), its findings going to
# build-fuzz/check/findings/<target>/. Logs: build-fuzz/check/logs/.
#
# Exit status: 0 when every target built and nothing failed or was found, 1 otherwise, 2 for
# a usage error.
#
# FUZZ_JOBS (2) targets run at once; FUZZ_TARGETS="archive emd_model" runs only those.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  echo "usage: scripts/fuzz.sh [SECONDS]   (seconds per target, default 600)" >&2
  echo "       scripts/fuzz.sh --check     (seeds, kept findings, then a short run of each)" >&2
  exit 2
}
check=0
seconds=600
case ${1:-} in
  --check) check=1; seconds=${FUZZ_CHECK_SECONDS:-5} ;;
  "") ;;
  *) seconds=$1 ;;
esac
(( $# <= 1 )) || usage
if [[ ! $seconds =~ ^[0-9]+$ ]] || (( seconds < 1 )); then usage; fi
parallel=${FUZZ_JOBS:-2}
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
if (( ${#targets[@]} == 0 )); then
  echo "fuzz.sh: no target matches FUZZ_TARGETS=\"${FUZZ_TARGETS:-}\"" >&2
  exit 2
fi

"$root/scripts/setup.sh"
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMARWICK_FUZZ=ON -DMARWICK_TESTS=OFF -DMARWICK_BENCH=OFF >/dev/null
# -k 0: one target that fails to compile stops none of the others. When the build failed, each
# target is built again on its own (quietly: the errors are above) to name those that fail; a
# binary of an earlier build may still be there, so its presence proves nothing.
unbuilt=()
if ! cmake --build "$build" --parallel "$(nproc)" -- -k 0; then
  for name in "${targets[@]}"; do
    cmake --build "$build" --target "fuzz_$name" >/dev/null 2>&1 || unbuilt+=("$name")
  done
  if (( ${#unbuilt[@]} == 0 )); then
    echo "fuzz.sh: the build failed, though every fuzz target built (errors above)" >&2
    exit 1
  fi
  echo "fuzz.sh: failed to build: ${unbuilt[*]}" >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# -timeout: an input that takes 10 s is a hang; -rss_limit_mb: one that needs 2 GB a leak.
limits=(-timeout=10 -rss_limit_mb=2048)
status=0

if (( check )); then
  logs=$build/check/logs findings=$build/check/findings corpora=$build/check/corpus
  # Each check starts from the seeds alone, and only what this check found counts.
  rm -rf "$build/check"
  mkdir -p "$logs"
  # Seeds and kept findings, each file once: libFuzzer prints "Running: FILE" before each, so
  # the last such line of a failed run names the input.
  for name in "${targets[@]}"; do
    inputs=()
    for dir in "$root/fuzz/corpus/${seeds[$name]}" "$root/fuzz/regressions/$name"; do
      [[ -d $dir ]] || continue
      while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "$dir" -type f -print0 | sort -z)
    done
    if (( ${#inputs[@]} == 0 )); then
      echo "fuzz.sh: $name: no seed in fuzz/corpus/${seeds[$name]}/" >&2
      status=1
      continue
    fi
    log=$logs/$name.replay.log
    if ! "$build/bin/fuzz_$name" "${limits[@]}" "${inputs[@]}" >"$log" 2>&1; then
      input=$(sed -n 's/^Running: //p' "$log" | tail -1)
      echo "fuzz.sh: $name fails on ${input#"$root/"} (log: ${log#"$root/"})" >&2
      status=1
    fi
  done
  echo "seeds and kept findings replayed: ${#targets[@]} target(s)"
else
  logs=$build/logs findings=$build/findings corpora=$build/corpus
  mkdir -p "$logs"
fi

# run_target NAME SEEDS: one run of SECONDS from the seeds and the scratch corpus; its log is
# $logs/NAME.log, its findings go to $findings/NAME/.
run_target() {
  local name=$1 seedFolder=$2
  local found=$findings/$name scratch=$corpora/$name
  mkdir -p "$found" "$scratch"
  "$build/bin/fuzz_$name" "$scratch" "$root/fuzz/corpus/$seedFolder" \
    -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$found/" >"$logs/$name.log" 2>&1 || true
}

echo "fuzzing ${#targets[@]} targets for ${seconds} s each, $parallel at a time"
for name in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
  run_target "$name" "${seeds[$name]}" &
done
wait

# The summary: libFuzzer's final statistics and what the findings folder holds.
printf '%-22s %12s %10s %9s %9s\n' target runs exec/s coverage findings
for name in "${targets[@]}"; do
  log=$logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$findings/$name" -type f | wc -l)
  printf '%-22s %12s %10s %9s %9s\n' "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$found"
  if [[ -z $runs ]] && (( found == 0 )); then
    echo "fuzz.sh: $name stopped before its statistics (log: ${log#"$root/"})" >&2
    status=1
  fi
  while IFS= read -r f; do
    echo "fuzz.sh: $name found ${f#"$root/"} (log: ${log#"$root/"})" >&2
    status=1
  done < <(find "$findings/$name" -type f | sort)
done
exit $status
