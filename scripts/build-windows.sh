#!/usr/bin/env bash
# Builds the Windows screensaver, build-win32/bin/marwick3d.scr (32-bit, cross-built with
# mingw-w64). The media are the native build's: its marwick_media target runs first in
# build/ (or $MARWICK_HOST_BUILD), then the cross build embeds them.
#   build-windows.sh [cmake options for build-win32...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/setup.sh" "$root/scripts/packages-windows.txt"

host=${MARWICK_HOST_BUILD:-build}
if [[ ! -f "$root/$host/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$root/$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$root/$host" --parallel "$(nproc)" --target marwick_media dialog_rc

cmake -S "$root" -B "$root/build-win32" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMARWICK_MEDIA_DIR="$root/$host/media" "$@" >/dev/null
cmake --build "$root/build-win32" --parallel "$(nproc)"
