#!/usr/bin/env bash
# What a desktop and a packager check before they take the package: the screensaver entry
# passes desktop-file-validate (no error, no warning; its one hint, no main menu category, is
# what a screensaver entry is meant to have) and the manual pages pass mandoc's lint at every
# level.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
FAIL=0
ok() { echo "ok   $*"; }
bad() { echo "FAIL $*"; FAIL=1; }
skip() { echo "SKIP: $*"; exit 0; }
for tool in desktop-file-validate mandoc; do
  command -v $tool >/dev/null || skip "$tool is not installed (scripts/packages.txt lists its package)"
done

entry=$ROOT/resources/install/marwick3d.desktop
out=$(desktop-file-validate "$entry" 2>&1); code=$?
complaints=$(grep -E ': (error|warning):' <<<"$out")
if [[ $code -eq 0 && -z $complaints ]]; then ok "desktop-file-validate passes the screensaver entry${out:+ ($(grep -c 'hint:' <<<"$out") hint)}"
else bad "desktop-file-validate (status $code): $out"; fi

for page in "$ROOT"/packaging/*.[1-8]; do
  out=$(mandoc -T lint -W all "$page" 2>&1); code=$?
  if [[ $code -eq 0 && -z $out ]]; then ok "mandoc -T lint passes $(basename "$page")"
  else bad "mandoc -T lint $(basename "$page") (status $code): $out"; fi
done
exit $FAIL
