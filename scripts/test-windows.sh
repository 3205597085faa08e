#!/usr/bin/env bash
# The Windows screensaver's tests alone (./scripts/test.sh runs them too): installs Wine
# (scripts/setup-wine.sh), cross-builds build-win32/bin/marwick3d.scr
# (scripts/build-windows.sh), and runs the .scr under Wine on Xvfb against the Linux build
# (tests/windows/scr_under_wine.test.sh), showing its steps as they run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-wine.sh"
"$root/scripts/build-windows.sh"
cmake --build "$root/build" --parallel "$(nproc)" --target marwick3d picture_compare
(cd "$root/build" && ctest --output-on-failure --verbose -R 'process\.scr_under_wine$')
