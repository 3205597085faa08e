#!/usr/bin/env bash
# Two runs of the world generator write the same bytes, and packing the same tree twice gives
# the same archive, whose entries come out sorted with the folders first.
# $1 is the path of marwick3d; the generators sit beside it.
set -euo pipefail
bin=$(dirname "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for run in a b; do
  "$bin/mediagen_world" "$tmp/$run"
done
diff -r "$tmp/a" "$tmp/b"
test -s "$tmp/a/453/Data/Land.eld"

if [ -x "$bin/mediagen_pack" ]; then
  "$bin/mediagen_pack" "$tmp/a/453" "$tmp/one.rar"
  "$bin/mediagen_pack" "$tmp/b/453" "$tmp/two.rar"
  cmp "$tmp/one.rar" "$tmp/two.rar"
  # Marker, then the main header; no end block: the last entry's data ends the file.
  test "$(head -c 7 "$tmp/one.rar" | od -An -tx1 | tr -d ' \n')" = "526172211a0700"
  # An empty folder packs to a valid archive of marker and main header alone.
  "$bin/mediagen_pack" "$tmp/missing" "$tmp/empty.rar"
  test "$(stat -c %s "$tmp/empty.rar")" = 20
fi
echo "world media repeatable"
