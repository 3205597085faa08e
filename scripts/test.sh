#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test: once in build/, once under
# AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/, then a short check of the
# fuzz targets (scripts/fuzz.sh --check, in build-fuzz/). The Windows screensaver is
# cross-built after the native build (it embeds build/'s media) and run under Wine among
# build/'s tests (process.scr_under_wine).
#
# Every stage runs even when an earlier one failed, so one failure hides no other. At the end
# it prints each stage's time, the tests skipped for something this machine lacks (with
# their reasons), and exits non-zero naming every stage that failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
times=()
failed=()
skips=()
stage() {  # stage NAME COMMAND...: runs it, keeps its time and whether it failed
  local name=$1 start=$SECONDS status=0
  shift
  echo "test.sh: stage \"$name\""
  "$@" || status=$?
  times+=("$(printf '%-16s %4d s%s' "$name" $((SECONDS - start)) "$( ((status)) && echo ', failed')")")
  ((status)) && failed+=("$name")
  return 0
}
# run_tests BUILD_DIR TIMEOUT: ctest there; what it skipped joins the summary's list.
run_tests() {
  local dir=$root/$1 status=0
  [[ -f $dir/CTestTestfile.cmake ]] || { echo "test.sh: $dir is not built"; return 1; }
  (cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout "$2") 2>&1 |
    tee "$dir/ctest-output.log" || status=$?
  mapfile -t -O "${#skips[@]}" skips < <(bash "$root/scripts/ctest-skips.sh" "$dir" "$dir/ctest-output.log" |
    sed "s|^  |  $1: |")
  return "$status"
}
summary() {
  printf 'test.sh: %s\n' "${times[@]}"
  if ((${#skips[@]})); then
    echo "test.sh: skipped for what this machine lacks:"
    printf '%s\n' "${skips[@]}"
  fi
  if ((${#failed[@]})); then
    printf 'test.sh: failed: %s\n' "$(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')"
    return 1
  fi
  echo "test.sh: every stage passed"
}

stage setup "$root/scripts/setup.sh"
# Wine for the Windows tests, the way this machine can run 32-bit programs (mingw-w64 is
# build-windows.sh's).
stage "wine setup" "$root/scripts/setup-wine.sh"
stage build "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "windows build" "$root/scripts/build-windows.sh"
stage tests run_tests build 600

stage "asan build" "$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DMARWICK_SANITIZE=ON -DMARWICK_BENCH=OFF
source "$root/scripts/sanitizer-env.sh"
stage "asan tests" run_tests build-asan 900

# The fuzz targets over their seeds and kept findings, then a few seconds of each; with the
# fuzzers' own sanitizer options, not those of the ASan tests.
stage fuzz env -u ASAN_OPTIONS -u UBSAN_OPTIONS -u LSAN_OPTIONS "$root/scripts/fuzz.sh" --check
summary
