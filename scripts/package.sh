#!/usr/bin/env bash
# Builds the Debian package build/marwick3d_VERSION_ARCH.deb (CPack's DEB generator, the
# dependencies computed by dpkg-shlibdeps) from the release build in build/, and checks it
# with lintian (also its pedantic hardening tags). Any arguments go to lintian (e.g. --info).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
rm -f "$root"/build/marwick3d_*.deb
(cd "$root/build" && cpack -G DEB --config CPackConfig.cmake >cpack.log 2>&1) ||
  { tail -20 "$root/build/cpack.log"; exit 1; }
deb=$(ls "$root"/build/marwick3d_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Depends Recommends
if command -v lintian >/dev/null; then
  # An error fails the build; warnings and notes are shown. So does what its pedantic look
  # says of programs not built and stripped as Debian's own are (hardening flags, .comment).
  lintian --fail-on error "$@" "$deb"
  unhardened=$(lintian -EvIL +pedantic "$deb" 2>/dev/null |
    grep -E ' (hardening-[a-z-]+|binary-has-unneeded-section) ' || true)
  if [[ -n $unhardened ]]; then
    echo "$unhardened"
    echo "package: the programs are not built as Debian builds its own (cmake/Hardening.cmake)"
    exit 1
  fi
fi
