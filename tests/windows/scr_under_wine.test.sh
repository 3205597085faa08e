#!/usr/bin/env bash
# The Windows screensaver (build-win32/bin/marwick3d.scr) run under Wine on a private Xvfb:
# its Direct3D 8 is Wine's, an implementation independent of ours.
#   scr_under_wine.test.sh LINUX_MARWICK3D
# Skips (exit 0, with the reason) when Wine, Xvfb or the .scr is missing: scripts/setup-wine.sh
# installs Wine, scripts/build-windows.sh builds the .scr (MARWICK_SCR names another one).
set -u
TESTS=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$TESTS/../.." && pwd)
BIN=$1
BIN_DIR=$(dirname "$BIN")
SCR=${MARWICK_SCR:-$ROOT/build-win32/bin/marwick3d.scr}
HOST_EXE=$(dirname "$SCR")/preview_host.exe
source "$TESTS/../shell/xvfb_session.sh"

command -v wine >/dev/null || skip "Wine is not installed (scripts/setup-wine.sh installs it)"
[[ -f $SCR && -f $HOST_EXE ]] || skip "no $SCR (scripts/build-windows.sh builds it)"
[[ -x $BIN_DIR/picture_diff ]] || skip "no picture_diff beside $BIN"
start_xvfb 1280x1024x24
cc -o "$WORK/screen_colours" "$TESTS/screen_colours.c" -lX11 2>"$WORK/cc.log" ||
  skip "the colour probe does not build: $(head -1 "$WORK/cc.log")"

export WINEPREFIX=$WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# Wine's sound goes to ALSA, here its file plugin: what DirectSound mixes lands in a file.
export HOME=$WORK/home
mkdir -p "$HOME"
printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' \
  "$WORK/sound.raw" >"$HOME/.asoundrc"
unset LIBGL_ALWAYS_SOFTWARE
wineboot -i >"$WORK/wineboot.log" 2>&1 || skip "Wine could not make a prefix: $(tail -1 "$WORK/wineboot.log")"
KEY='HKCU\Software\Orvex Studio\Marwick 3D Screensaver'
winpath() { echo "Z:${1//\//\\}"; }

# start_scr ARGS...: the .scr under Wine in the background; SAVER_PID.
start_scr() {
  wine "$SCR" "$@" >>"$WORK/saver.log" 2>&1 &
  SAVER_PID=$!
  PIDS+=("$SAVER_PID")
}
# press_in WINDOW KEY: the key in that window until the process ends (the dialog may take
# the keyboard a moment after it appears); true when it ended within 30 s.
press_in() {
  local i
  for i in 1 2 3 4 5 6; do
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key "$2"
    ended "$SAVER_PID" 5 && return 0
  done
  return 1
}
# wait_for_title TITLE: a window with this exact title appears (30 s at most); WINDOW holds it.
wait_for_title() {
  local i
  for i in $(seq 300); do
    WINDOW=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
    [[ -n $WINDOW ]] && return 0
    sleep 0.1
  done
  return 1
}
stored_values() { wine reg query "$KEY" 2>/dev/null | grep -c REG_DWORD; }

# --- pictures: the same hours by the .scr under Wine's Direct3D 8 and by the Linux build ---
# Tolerances: the two renderers sample, filter and rasterise independently (Wine's
# Direct3D 8 through Mesa's GL, ours through our own GL backend); a faithful pair differs at
# edges and in alpha-tested, filtered detail (measured: per-pixel mean 7-8, p99 105-121),
# not over areas (8 x 8 blocks: p99 about 16). A missing sky or a wrong light moves the
# blocks' p99 far past its limit.
MEAN_LIMIT=10 P99_LIMIT=140 BLOCK_P99_LIMIT=30
for at in "00:30:00" "13:30:00" "19:45:00"; do
  tag=${at//:/}
  wine "$SCR" --snapshot "$(winpath "$WORK/win_$tag.png")" --size 640x360 \
    --at "2024-06-01 $at" --seed 7 >"$WORK/snap_win.log" 2>&1
  "$BIN" --snapshot "$WORK/lin_$tag.png" --size 640x360 --at "2024-06-01 $at" --seed 7 \
    >"$WORK/snap_lin.log" 2>&1
  if [[ ! -s $WORK/win_$tag.png ]]; then
    bad "snapshot $at under Wine: $(tail -1 "$WORK/snap_win.log")"
  elif [[ ! -s $WORK/lin_$tag.png ]]; then
    bad "snapshot $at on Linux: $(tail -1 "$WORK/snap_lin.log")"
  elif figures=$("$BIN_DIR/picture_diff" "$WORK/win_$tag.png" "$WORK/lin_$tag.png" \
                   "$MEAN_LIMIT" "$P99_LIMIT" "$BLOCK_P99_LIMIT"); then
    ok "snapshot $at: Wine's Direct3D 8 against ours: $figures (limits $MEAN_LIMIT, $P99_LIMIT, $BLOCK_P99_LIMIT)"
  else
    bad "snapshot $at: Wine's Direct3D 8 against ours: $figures"
  fi
done

# --- /s: the garden covers the screen; a key ends it with 0, Alt alone does not ---
start_scr /s --at "2024-06-01 13:30:00"
if ! wait_for_title "Marwick 3D SS"; then
  bad "/s: no saver window"
else
  # The scene is up once the picture has grass in it (the loading screen has none).
  for i in $(seq 60); do
    read -r _ black _ sky _ grass _ pale < <("$WORK/screen_colours" 0 0 1280 1024)
    awk -v g="$grass" 'BEGIN { exit !(g > 0.2) }' && break
    sleep 0.5
  done
  if awk -v b="$black" -v s="$sky" -v g="$grass" -v p="$pale" \
       'BEGIN { exit !(b < 0.2 && s > 0.05 && g > 0.2 && p > 0.002) }'; then
    ok "/s covers the screen with the garden (black $black sky $sky grass $grass pale $pale)"
  else
    bad "/s picture: black $black sky $sky grass $grass pale $pale"
  fi
  # The music and the ambient effect reach the mix (DirectSound, loaded at run time) once
  # the scene has loaded and the device has started.
  heard=0
  for i in $(seq 60); do
    [[ -f $WORK/sound.raw ]] && heard=$(tr -d '\000' <"$WORK/sound.raw" | wc -c)
    (( heard > 100000 )) && break
    sleep 0.5
  done
  total=$(stat -c %s "$WORK/sound.raw" 2>/dev/null || echo 0)
  if (( heard > 100000 )); then
    ok "/s plays sound through DirectSound ($heard of $total bytes of the mix not silent)"
  else
    bad "/s sound: $heard of $total bytes of the mix not silent"
  fi
  xdotool key alt
  if still_running "$SAVER_PID" 3; then ok "/s: Alt alone does not end it"; else bad "/s ended on Alt"; fi
  xdotool key space
  if ended "$SAVER_PID" 30; then
    [[ $EXIT_CODE == 0 ]] && ok "/s: a key ends it with exit status 0" || bad "/s: exit status $EXIT_CODE"
  else
    bad "/s: a key did not end it"; stop_saver
  fi
fi

# --- /c: the dialog; OK stores fourteen values, Cancel nothing; /s meanwhile exits at once ---
wine reg delete "$KEY" /f >/dev/null 2>&1
start_scr /c
if ! wait_for_title "Lunavale 3D Screensaver Configuration"; then
  bad "/c: no dialog titled \"Lunavale 3D Screensaver Configuration\""
else
  ok "/c opens \"Lunavale 3D Screensaver Configuration\""
  wine "$SCR" /s >>"$WORK/saver.log" 2>&1 &
  second=$!
  PIDS+=("$second")
  if ended "$second" 30; then
    [[ $EXIT_CODE == 0 ]] && ok "/s while the dialog is open exits at once (status 0)" ||
      bad "/s beside the dialog: exit status $EXIT_CODE"
  else
    bad "/s beside the dialog keeps running"; kill "$second" 2>/dev/null
  fi
  if press_in "$WINDOW" Escape; then
    n=$(stored_values)
    [[ $n == 0 ]] && ok "/c Cancel stores nothing" || bad "/c Cancel stored $n values"
  else
    bad "/c: Escape did not close the dialog"; stop_saver
  fi
fi
start_scr /c
if wait_for_title "Lunavale 3D Screensaver Configuration"; then
  if press_in "$WINDOW" Return; then
    n=$(stored_values)
    [[ $n == 14 ]] && ok "/c OK stores the fourteen values (wine reg query)" ||
      bad "/c OK stored $n values: $(wine reg query "$KEY" 2>&1 | tr '\n' ' ')"
  else
    bad "/c: Enter did not close the dialog"; stop_saver
  fi
else
  bad "/c: no dialog the second time"
fi

# --- /t: the 600 x 400 test window, drawn by a windowed device ---
start_scr /t --at "2024-06-01 13:30:00"
if wait_for_title "Marwick 3D SS"; then
  size=$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ { print $2 }')
  [[ $size == 600x400 ]] && ok "/t opens the 600x400 test window" || bad "/t window is $size"
  read -r x y < <(xdotool getwindowgeometry "$WINDOW" | awk -F'[ ,:]+' '/Position/ { print $3, $4 }')
  for i in $(seq 60); do
    read -r _ black _ sky _ grass _ pale < <("$WORK/screen_colours" "$x" "$y" 600 400)
    awk -v g="$grass" 'BEGIN { exit !(g > 0.2) }' && break
    sleep 0.5
  done
  if awk -v b="$black" -v g="$grass" 'BEGIN { exit !(b < 0.2 && g > 0.2) }'; then
    ok "/t draws the garden in its window (black $black sky $sky grass $grass pale $pale)"
  else
    bad "/t picture: black $black sky $sky grass $grass pale $pale"
  fi
else
  bad "/t: no test window"
fi
stop_saver

# --- /p HWND: the preview in a host's window; input does not end it ---
wine "$HOST_EXE" "$(winpath "$SCR")" 12 --at "2024-06-01 13:30:00" >"$WORK/host.log" 2>&1 &
host=$!
PIDS+=("$host")
if wait_for_title "Marwick preview host"; then
  sleep 6
  xdotool mousemove --window "$WINDOW" 100 100 click 1 key space 2>/dev/null
  ended "$host" 60 || kill "$host" 2>/dev/null
  read -r _ child _ size _ running _ code _ centre < <(tr -d '\r' <"$WORK/host.log")
  # The picture itself (bitmap 432, painted by the saver's own process) is not checked: Wine
  # 8 shows no GDI painting of one process in a child window of another's (its trace shows the
  # 155x115 blit; the host reads back its own grey at the picture's centre).
  if [[ ${child:-0} == 1 && ${size:-} == 320x240 && ${running:-0} == 1 ]]; then
    ok "/p makes its 320x240 window in the host's and input does not end it"
  else
    bad "/p: $(cat "$WORK/host.log")"
  fi
  [[ ${code:-} == 0 ]] && ok "/p ends with status 0 when the host closes its window" ||
    bad "/p after the host closed: exit ${code:-?}"
else
  bad "/p: the host window did not appear"
fi

wineserver -k 2>/dev/null
exit $FAIL
