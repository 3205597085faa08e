#!/usr/bin/env bash
# Renders the README's pictures of the day into docs/screenshots/ with the built saver:
# nine hours, each from a seed whose first shot shows the garden from a different track
# (17, 18 and 19 are the fixed views in front of the dial); the last one is taken during the
# cross-fade after a cut.
#   screenshots.sh [BINARY [FOLDER]]   (defaults: build/bin/marwick3d, docs/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/bin/marwick3d}"
out="${2:-$root/docs/screenshots}"
mkdir -p "$out"
shoot() {  # name time seed seconds
  "$bin" --snapshot "$out/$1.png" --size 1280x720 --at "2009-03-05 $2" --seed "$3" --seconds "$4"
}
shoot 0030-night  00:30:00 5 4
shoot 0545-dawn   05:45:00 11 4
shoot 0730-sunrise 07:30:00 2 6
shoot 1000-morning 10:00:00 4 2
shoot 1330-noon   13:30:00 7 8
shoot 1715-afternoon 17:15:00 10 6
shoot 1945-dusk   19:45:00 13 5
shoot 2130-evening 21:30:00 9 6
shoot 2330-moon   23:30:00 12 22.4
