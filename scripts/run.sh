#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the screensaver: the windowed test run when a
# display is there; otherwise a picture of the garden at the current hour, drawn without a
# screen, in build/snapshot.png. Arguments go to the executable (after /t, or after the
# snapshot's own, so `run.sh --size 1920x1080 --seconds 5` works without a display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin="$root/build/bin/marwick3d"
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$bin" /t "$@"
fi
picture="$root/build/snapshot.png"
hour=$(date '+%Y-%m-%d %H:00:00')
echo "run: no display; drawing the garden at $hour without a screen"
status=0
"$bin" --snapshot "$picture" --at "$hour" "$@" || status=$?
if [[ $status -eq 0 ]]; then
  echo "run: the picture is $picture"
fi
exit $status
