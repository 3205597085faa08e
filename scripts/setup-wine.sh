#!/usr/bin/env bash
# Installs what the Windows tests run the .scr with (scripts/packages-wine.txt): Wine for
# 32-bit programs, which needs Debian's i386 architecture. Quick when all is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  echo "setup-wine: adding the i386 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  "${sudo_cmd[@]}" apt-get update -qq
fi
"$here/setup.sh" "$here/packages-wine.txt"
