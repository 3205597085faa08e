#!/usr/bin/env bash
# rar2 (built beside marwick3d): create in every mode, list, extract, and the refusals.
# $1: path of marwick3d; rar2 sits in the same folder.
set -euo pipefail
rar2="$(dirname "$1")/rar2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_status() {  # expected command...
  local want=$1; shift
  set +e; "$@" >/dev/null 2>&1; local got=$?; set -e
  [ "$got" = "$want" ] || fail "'$*' exited $got, expected $want"
}

mkdir -p src/Data src/Models
head -c 70000 /dev/urandom > src/Data/noise.bin
for i in $(seq 1 3000); do echo "line $i of the garden clock"; done > src/Models/0.EMD
: > src/Data/empty.bin

for mode in "-m0" "-m3" "-m5" "-m3 -mm" "-m5 -s" "-m3 -s -p secret" "-m0 -p secret"; do
  rm -rf out a.rar
  # shellcheck disable=SC2086
  "$rar2" create $mode a.rar src || fail "create $mode"
  password=""
  case "$mode" in *-p*) password="-p secret" ;; esac
  # shellcheck disable=SC2086
  "$rar2" extract $password a.rar out > /dev/null || fail "extract $mode"
  diff -r src out/src > /dev/null || fail "round trip $mode"
done

# list: name, size, CRC-32, method, flags
"$rar2" create -m3 a.rar src/Models/0.EMD
line=$("$rar2" list a.rar)
crc=$(python3 -c 'import sys,zlib;print("%08x" % zlib.crc32(open(sys.argv[1],"rb").read()))' src/Models/0.EMD 2>/dev/null || echo skip)
size=$(stat -c %s src/Models/0.EMD)
case "$line" in "src\\Models\\0.EMD"$'\t'"$size"$'\t'*) ;; *) fail "list line: $line" ;; esac
[ "$crc" = skip ] || [[ "$line" == *"$crc"* ]] || fail "list CRC: $line (want $crc)"

# Wrong password and damaged data: reported, exit 1.
"$rar2" create -m3 -p secret e.rar src/Models/0.EMD
expect_status 1 "$rar2" extract -p wrong e.rar bad
cp a.rar d.rar
printf '\xff\xff\xff' | dd of=d.rar bs=1 seek=200 conv=notrunc status=none
expect_status 1 "$rar2" extract d.rar bad2

# Names that would land outside DIR are refused.
if command -v python3 > /dev/null; then
  python3 - <<'PY'
import struct, zlib
def entry(name, data):
    head = struct.pack('<BHHIIBIIBBHI', 0x74, 0x8000, 32 + len(name), len(data), len(data), 2,
                       zlib.crc32(data), 0x210000, 20, 0x30, len(name), 0x20) + name
    return struct.pack('<H', zlib.crc32(head) & 0xFFFF) + head + data
main = struct.pack('<BHHHI', 0x73, 0, 13, 0, 0)
out = b'Rar!\x1a\x07\x00' + struct.pack('<H', zlib.crc32(main) & 0xFFFF) + main
for n in (b'..\\evil.txt', b'\\abs.txt', b'C:\\drive.txt', b'ok\\..\\..\\up.txt', b'good.txt'):
    out += entry(n, b'x')
open('evil.rar', 'wb').write(out)
PY
  expect_status 1 "$rar2" extract evil.rar jail/inner
  [ -f jail/inner/good.txt ] || fail "the good entry was not extracted"
  [ -z "$(find . -name 'evil.txt' -o -name 'abs.txt' -o -name 'drive.txt' -o -name 'up.txt')" ] ||
    fail "a refused entry was written"
fi

# Usage errors exit 2.
expect_status 2 "$rar2"
expect_status 2 "$rar2" list
expect_status 2 "$rar2" frobnicate a.rar
expect_status 2 "$rar2" create -m9 x.rar src
expect_status 2 "$rar2" extract a.rar
echo "rar2 ok"
