#!/usr/bin/env bash
# Renders the nine hours of scripts/screenshots.sh with two builds of the saver and compares
# them picture by picture (mean and 99th-percentile per-pixel difference):
#   compare_pictures.sh BEFORE_BINARY [AFTER_BINARY] [picture_compare options...]
# AFTER_BINARY defaults to build/bin/marwick3d; the pictures go to build/pictures/{before,after}.
# Exit status: that of picture_compare (0 within the tolerance, 1 beyond it, 2 on errors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
before=${1:?usage: compare_pictures.sh BEFORE_BINARY [AFTER_BINARY] [options]}
shift
after="$root/build/bin/marwick3d"
if [[ $# -gt 0 && $1 != -* ]]; then after=$1; shift; fi
out="$root/build/pictures"
rm -rf "$out/before" "$out/after"
"$root/scripts/screenshots.sh" "$before" "$out/before" >/dev/null
"$root/scripts/screenshots.sh" "$after" "$out/after" >/dev/null
"$root/build/bin/picture_compare" "$out/before" "$out/after" "$@"
