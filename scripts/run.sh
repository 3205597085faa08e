#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the screensaver: the windowed test run when a
# display is there, otherwise a start-up without a screen that says what it did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin="$root/build/bin/marwick3d"
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$bin" /t "$@"
fi
echo "run: no display; starting the saver without a screen"
exec "$bin" /s "$@"
