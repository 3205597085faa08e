#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt (or of the list given) that are
# missing. Quick when none is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$list")
native=$(dpkg --print-architecture)

# installed PKG: true when PKG is installed for the architecture we build for. Without an
# architecture in its name dpkg-query answers for every one it knows (once the Wine set-up
# adds i386, "libgl1-mesa-dri" has an amd64 and an i386 status), so a name without one means
# the native package or an architecture-independent one; "pkg:i386" means just that.
installed() {
  local pkg=$1 arch status
  while read -r arch status; do
    [[ $status == "install ok installed" ]] || continue
    if [[ $pkg == *:* || $arch == "$native" || $arch == all ]]; then return 0; fi
  done < <(dpkg-query -W -f='${Architecture} ${Status}\n' "$pkg" 2>/dev/null || true)
  return 1
}

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
