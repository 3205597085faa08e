#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test: once in build/, once under
# AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/. The Windows screensaver is
# cross-built after the native build (it embeds build/'s media) and run under Wine among
# build/'s tests (process.scr_under_wine). Prints the time of each stage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/setup-wine.sh"  # Wine for the Windows tests (mingw-w64: build-windows.sh)
jobs=$(nproc)
times=()
stage() {  # stage NAME COMMAND...: runs it and keeps its time for the summary (failed too)
  local name=$1 start=$SECONDS status=0; shift
  "$@" || status=$?
  times+=("$(printf '%-16s %4d s%s' "$name" $((SECONDS - start)) "$( ((status)) && echo ', failed')")")
  return "$status"
}
summary() { printf 'test.sh: %s\n' "${times[@]}"; }
trap summary EXIT

stage build "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "windows build" "$root/scripts/build-windows.sh"
stage tests bash -c "cd '$root/build' && ctest --output-on-failure --parallel $jobs --timeout 600"

stage "asan build" "$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DMARWICK_SANITIZE=ON -DMARWICK_BENCH=OFF
source "$root/scripts/sanitizer-env.sh"
stage "asan tests" bash -c "cd '$root/build-asan' && ctest --output-on-failure --parallel $jobs --timeout 900"
