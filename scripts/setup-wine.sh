#!/usr/bin/env bash
# Installs what the Windows tests run the .scr with, the way this machine can run 32-bit x86
# programs (scripts/i386-programs.sh), and says in one line which way that is:
#   native    the kernel runs them: Wine with its 32-bit half (scripts/packages-wine.txt)
#   emulated  it does not, but a user namespace may have a binfmt_misc of its own: the same,
#             plus Wine's 64-bit server and qemu-user 10 from bookworm-backports
#   none      neither: nothing is installed (the Windows test skips and says why)
# Quick when all is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/i386-programs.sh"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

if i386_runs_natively && [[ ${MARWICK_I386_WAY:-} != emulated ]]; then
  way=native
elif [[ ${MARWICK_I386_WAY:-} == native ]]; then
  way=native
elif ! i386_private_binfmt; then
  echo "setup-wine: this machine cannot run 32-bit x86 programs, nor emulate them ($(i386_why_no_private_binfmt)): no Wine, the Windows test will skip"
  exit 0
else
  way=emulated
fi

if [[ $way == emulated ]]; then
  read -r _ major < <(i386_qemu) || major=0
  if ((major < I386_QEMU_MIN)); then
    # bookworm's own qemu-user (7.2) hangs in wineboot; backports has 10. Nothing else is
    # taken from backports: its packages are never chosen unless asked for by name.
    if ! apt-cache policy 2>/dev/null | grep -q 'bookworm-backports'; then
      echo "setup-wine: adding Debian's bookworm-backports (for qemu-user $I386_QEMU_MIN)"
      printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
      "${sudo_cmd[@]}" apt-get update -qq
    fi
    # No qemu-user-binfmt: the machine's own binfmt_misc registrations stay as they are.
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
      qemu-user/bookworm-backports
  fi
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup-wine: adding the i386 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  "${sudo_cmd[@]}" apt-get update -qq
fi
"$here/setup.sh" "$here/packages-wine.txt"
if [[ $way == emulated ]]; then
  # Wine's server stays a native 64-bit program: only the .scr's own process is emulated.
  "$here/setup.sh" "$here/packages-wine-emulated.txt"
  if ! i386_runs_emulated; then
    echo "setup-wine: qemu-user is installed but does not run 32-bit x86 programs here: the Windows test will skip"
    exit 0
  fi
  echo "setup-wine: this machine cannot run 32-bit x86 programs; the Windows test runs them under qemu-user $(i386_qemu | cut -d' ' -f2)"
else
  echo "setup-wine: this machine runs 32-bit x86 programs itself; the Windows test runs Wine natively"
fi
