#!/usr/bin/env bash
# The programs the package ships are built as Debian builds its own (lintian's hardening
# tags): relocations read-only and bound at start, fortified functions, the stack protector;
# and once installed they carry no .comment section. The build says in MARWICK_HARDENED
# whether it was meant to be hardened (optimised builds with dpkg-buildflags at hand).
set -u
BIN=$1
BUILD=$(cd "$(dirname "$BIN")/.." && pwd)
FAIL=0
ok() { echo "ok   $*"; }
bad() { echo "FAIL $*"; FAIL=1; }
skip() { echo "SKIP: $*"; exit 0; }
command -v readelf >/dev/null || skip "readelf is not installed (binutils, from build-essential)"
[[ ${MARWICK_HARDENED:-0} == 1 ]] ||
  skip "this build is not hardened (a Debug or sanitizer build, or no dpkg-buildflags)"

for program in "$BIN" "$(dirname "$BIN")/rar2"; do
  name=$(basename "$program")
  dynamic=$(readelf -d "$program")
  if grep -qE '\(BIND_NOW\)|\(FLAGS_1\).*NOW' <<<"$dynamic" &&
     readelf -lW "$program" | grep -q GNU_RELRO; then ok "$name: read-only relocations, bound at start"
  else bad "$name: no bind-now or no RELRO"; fi
  symbols=$(readelf --dyn-syms -W "$program")
  grep -qE ' __[a-z0-9_]+_chk(@|$)' <<<"$symbols" && ok "$name: fortified functions" ||
    bad "$name: calls no fortified function"
  grep -q '__stack_chk_fail' <<<"$symbols" && ok "$name: stack protector" ||
    bad "$name: no stack protector"
done

prefix=$(mktemp -d /tmp/marwick-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
if cmake --install "$BUILD" --prefix "$prefix" >"$prefix.log" 2>&1; then
  for installed in "$prefix/libexec/xscreensaver/marwick3d" "$prefix/bin/rar2"; do
    if [[ ! -f $installed ]]; then bad "not installed: ${installed#"$prefix"/}"
    elif readelf -SW "$installed" | grep -q ' \.comment '; then bad "${installed#"$prefix"/}: a .comment section"
    else ok "${installed#"$prefix"/}: installed without a .comment section"; fi
  done
else
  bad "cmake --install failed: $(tail -3 "$prefix.log")"
fi
rm -f "$prefix.log"
exit $FAIL
