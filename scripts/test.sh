#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test: once in build/, once under
# AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DMARWICK_SANITIZE=ON -DMARWICK_BENCH=OFF
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 900)
