#!/usr/bin/env bash
# The executable without a display: usage, version and a mode that cannot start all end
# quickly with a message and their documented exit codes, never a crash.
set -u
bin=$1
fail=0
check() {  # check NAME EXPECTED_CODE PATTERN -- ARGS...
  local name=$1 want=$2 pattern=$3; shift 4
  local out code
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW timeout 20 "$bin" "$@" 2>&1)
  code=$?
  if [[ $code -ne $want ]] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $code (want $want), output: $out"
    fail=1
  else
    echo "ok   $name"
  fi
}
check help 0 '^usage: marwick3d' -- --help
check version 0 '^marwick3d [0-9]+\.[0-9]+' -- --version
check unknown-option 2 "unknown option '--bogus'" -- --bogus
check missing-value 2 "needs a value" -- -window-id
check saver-without-display 1 'marwick3d: ' -- /s
exit $fail
