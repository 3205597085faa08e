#!/usr/bin/env bash
# png_to_ico.sh IN.png OUT.ico: wraps one square PNG (up to 256 pixels) in an icon file, as
# Windows Vista and later read icons: a six-byte header, one sixteen-byte entry, the PNG.
set -euo pipefail
in=$1 out=$2
size=$(stat -c %s "$in")
# Width and height from the PNG's IHDR (bytes 16..23, big-endian); 256 is written as 0.
width=$(od -An -tu1 -j19 -N1 "$in" | tr -d ' ')
height=$(od -An -tu1 -j23 -N1 "$in" | tr -d ' ')
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
{
  printf '\x00\x00\x01\x00\x01\x00'
  printf "\\x$(printf %02x "$width")\\x$(printf %02x "$height")\\x00\\x00\\x01\\x00\\x20\\x00"
  printf "$(le32 "$size")$(le32 22)"
  cat "$in"
} > "$out.tmp"
mv "$out.tmp" "$out"
