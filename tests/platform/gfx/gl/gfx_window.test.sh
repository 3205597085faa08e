#!/usr/bin/env bash
# The tests of test_platform that need a display (the GL device presenting into a real X11
# window, the GTK dialog view's mnemonics) on a private Xvfb with Mesa's software renderer.
set -u
bin=$(dirname "$1")
for tool in Xvfb; do
  if ! command -v $tool >/dev/null; then echo "skip: $tool is not installed"; exit 0; fi
done
display=
for n in $(seq 140 160); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=:$n; break; fi
done
[[ -z $display ]] && { echo "FAIL no free X display number"; exit 1; }
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 300); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 "$bin/test_platform" --gtest_filter='GfxWindow.*' || exit 1
DISPLAY=$display "$bin/test_platform" --gtest_filter='DialogMnemonics.*'
