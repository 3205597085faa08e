#!/usr/bin/env bash
# The Windows screensaver (build-win32/bin/marwick3d.scr) run under Wine on a private Xvfb:
# its Direct3D 8 is Wine's, an implementation independent of ours.
#   scr_under_wine.test.sh LINUX_MARWICK3D
# Skips (exit 0, with the reason) when Wine, Xvfb or the .scr is missing: scripts/setup-wine.sh
# installs Wine, scripts/build-windows.sh builds the .scr (MARWICK_SCR names another one).
#
# Wine starts slowly on a busy machine (its first run in a new prefix most of all), so every
# step waits for what it expects with a generous limit, returns as soon as it happens, and
# says which step ran out of time. Each step's line carries the seconds since the start. The
# whole test ends by itself within WINE_TEST_LIMIT seconds (below ctest's limit for it).
#
# Wine runs the .scr as a 32-bit x86 program. Where the kernel cannot run those, the test
# runs itself again under qemu-user's emulation (scripts/i386-programs.sh), with longer
# limits; where neither can, it skips and says so.
set -u
TESTS=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$TESTS/../.." && pwd)
BIN=$1
BIN_DIR=$(dirname "$BIN")
SCR=${MARWICK_SCR:-$ROOT/build-win32/bin/marwick3d.scr}
HOST_EXE=$(dirname "$SCR")/preview_host.exe
RAW_EXE=$(dirname "$SCR")/raw_launch.exe
SETUP_EXE=$(dirname "$SCR")/Marwick3D-Setup.exe
source "$ROOT/scripts/i386-programs.sh"
if [[ -z ${WINE_TEST_WAY:-} ]]; then
  WINE_TEST_WAY=$(i386_way)
  case $WINE_TEST_WAY in
    native) echo "32-bit x86 programs: run by the kernel" ;;
    emulated)
      read -r qemu qemu_major < <(i386_qemu)
      echo "32-bit x86 programs: the kernel cannot run them; under qemu-user ($qemu, version $qemu_major) through a binfmt_misc of the test's own"
      export WINE_TEST_WAY
      # Wine's own server is a 64-bit program: native, and so much faster than emulated.
      export WINESERVER=/usr/lib/wine/wineserver64
      [[ -x $WINESERVER ]] || { echo "SKIP: no $WINESERVER (wine64), which the emulated Windows test needs (scripts/setup-wine.sh installs it)"; exit 77; }
      i386_emulated bash "$0" "$@"
      status=$?
      (( status == 125 )) && echo "FAIL: the namespace for the emulation could not be made"
      exit "$status"
      ;;
    *) echo "SKIP: the kernel cannot run 32-bit x86 programs, which the Windows test needs (no emulation either: ${WINE_TEST_WAY#none: })"; exit 77 ;;
  esac
fi
if [[ $WINE_TEST_WAY == emulated ]]; then
  # Every 32-bit instruction is translated: Wine starts and draws several times slower.
  TEST_LIMIT=${WINE_TEST_LIMIT:-2000}
  STEP_LIMIT=${WINE_STEP_LIMIT:-600}
  WAIT_LIMIT=${WINE_WAIT_LIMIT:-300}
else
  TEST_LIMIT=${WINE_TEST_LIMIT:-1000}
  STEP_LIMIT=${WINE_STEP_LIMIT:-240}  # a step that takes longer is stuck
  WAIT_LIMIT=${WINE_WAIT_LIMIT:-120}  # for a window, an end, a sound: returns when it happens
fi
source "$TESTS/../shell/xvfb_session.sh"

# step NAME: the step now starting, with the seconds since the test began.
step() { printf -- '---- %s (at %d s)\n' "$1" "$SECONDS"; }
# step_limit: the step's limit, cut to what is left of the whole test's.
step_limit() {
  local left=$(( TEST_LIMIT - SECONDS - 30 ))
  (( left < STEP_LIMIT )) && echo "$left" || echo "$STEP_LIMIT"
}
# limited NAME COMMAND...: runs it with the step's limit; when the limit ends it, says so
# (naming the step, on the test's own output even when the command's goes to a file) and
# returns 124.
exec 5>&1
limited() {
  local name=$1 limit rc
  shift
  limit=$(step_limit)
  if (( limit <= 0 )); then
    bad "$name: not started, the test's $TEST_LIMIT s are used up" >&5
    return 124
  fi
  timeout -k 10 "$limit" "$@"
  rc=$?
  if (( rc == 124 || rc == 137 )); then
    bad "$name: no result within $limit s" >&5
    return 124
  fi
  return "$rc"
}
# Every process of the test's Wine prefix goes with the test (the wine loader of one process
# is not all of it).
stop_wine() {
  [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] && timeout -k 5 30 wineserver -k 2>/dev/null
  return 0
}
trap 'stop_wine; cleanup' EXIT

command -v wine >/dev/null || skip "Wine is not installed (scripts/setup-wine.sh installs it)"
command -v timeout >/dev/null || skip "timeout (coreutils) is not installed"
[[ -f $SCR && -f $HOST_EXE && -f $RAW_EXE && -f $SETUP_EXE ]] ||
  skip "no $SCR and its test programs and installer (scripts/build-windows.sh builds them)"
[[ -x $BIN_DIR/picture_compare ]] || skip "no picture_compare beside $BIN"
step "Xvfb"
start_xvfb 1280x1024x24
cc -o "$WORK/screen_colours" "$TESTS/screen_colours.c" -lX11 2>"$WORK/cc.log" ||
  skip "the colour probe does not build: $(head -1 "$WORK/cc.log")"

# A prefix of the test's own, whoever runs it (root too) and whatever ran before.
export WINEPREFIX=$WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# Wine's sound goes to ALSA, here its file plugin: what DirectSound mixes lands in a file.
export HOME=$WORK/home
mkdir -p "$HOME"
printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' \
  "$WORK/sound.raw" >"$HOME/.asoundrc"
unset LIBGL_ALWAYS_SOFTWARE
# The prefix's first run (minutes on a busy machine): wineboot makes it, and the test goes on
# once Wine has written it all and gone idle.
step "wineboot: the new prefix"
limited "wineboot" wineboot -i >"$WORK/wineboot.log" 2>&1
rc=$?
if (( rc != 0 )); then
  (( rc == 124 )) || bad "wineboot: could not make a prefix (status $rc): $(tail -1 "$WORK/wineboot.log")"
  exit 1
fi
limited "wineboot: Wine going idle after the first run" wineserver -w || exit 1
ok "Wine prefix made in $SECONDS s"
KEY='HKCU\Software\Orvex Studio\Marwick 3D Screensaver'
winpath() { echo "Z:${1//\//\\}"; }

# start_scr ARGS...: the .scr under Wine in the background; SAVER_PID.
start_scr() {
  wine "$SCR" "$@" >>"$WORK/saver.log" 2>&1 &
  SAVER_PID=$!
  PIDS+=("$SAVER_PID")
}
# key_in WINDOW KEY: the key to that window. Without a window manager the keyboard follows
# the pointer, so the pointer goes into the window first.
key_in() {
  timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null
  timeout 10 xdotool mousemove --window "$1" 20 20
  timeout 10 xdotool key "$2"
}
# press_in WINDOW KEY: the key in that window until the process ends (the dialog may take
# the keyboard a moment after it appears); true when it ended.
press_in() {
  local i
  for i in $(seq $(( WAIT_LIMIT / 5 ))); do
    key_in "$1" "$2"
    ended "$SAVER_PID" 5 && return 0
  done
  return 1
}
# wait_for_title TITLE: a window with this exact title appears; WINDOW holds it.
has_title() { WINDOW=$(xdotool search --name "^$1\$" 2>/dev/null | head -1); [[ -n $WINDOW ]]; }
wait_for_title() { poll_until "$WAIT_LIMIT" has_title "$1"; }

# --- pictures: the same hours by the .scr under Wine's Direct3D 8 and by the Linux build ---
# Tolerances: the two renderers sample, filter and rasterise independently (Wine's
# Direct3D 8 through Mesa's GL, ours through our own GL backend); a faithful pair differs at
# edges and in alpha-tested, filtered detail (measured: per-pixel mean 7-8, p99 105-121),
# not over areas (8 x 8 blocks: p99 about 16). A missing sky or a wrong light moves the
# blocks' p99 far past its limit.
MEAN_LIMIT=10 P99_LIMIT=140 BLOCK_P99_LIMIT=30
for at in "00:30:00" "13:30:00" "19:45:00"; do
  tag=${at//:/}
  step "snapshot $at"
  limited "snapshot $at under Wine" wine "$SCR" --snapshot "$(winpath "$WORK/win_$tag.png")" \
    --size 640x360 --at "2024-06-01 $at" --seed 7 >"$WORK/snap_win.log" 2>&1
  limited "snapshot $at on Linux" "$BIN" --snapshot "$WORK/lin_$tag.png" --size 640x360 \
    --at "2024-06-01 $at" --seed 7 >"$WORK/snap_lin.log" 2>&1
  if [[ ! -s $WORK/win_$tag.png ]]; then
    bad "snapshot $at under Wine: $(tail -1 "$WORK/snap_win.log")"
  elif [[ ! -s $WORK/lin_$tag.png ]]; then
    bad "snapshot $at on Linux: $(tail -1 "$WORK/snap_lin.log")"
  elif "$BIN_DIR/picture_compare" "$WORK/win_$tag.png" "$WORK/lin_$tag.png" --mean "$MEAN_LIMIT" \
         --p99 "$P99_LIMIT" --block-p99 "$BLOCK_P99_LIMIT" >"$WORK/compare.txt" 2>&1; then
    ok "snapshot $at: Wine's Direct3D 8 against ours: $(head -1 "$WORK/compare.txt" | cut -c30-) (limits: mean $MEAN_LIMIT, p99 $P99_LIMIT, blocks' p99 $BLOCK_P99_LIMIT)"
  else
    bad "snapshot $at: Wine's Direct3D 8 against ours: $(tr '\n' ' ' <"$WORK/compare.txt")"
  fi
done

# read_colours X Y W H: the screen's colour shares in that area (BLACK SKY GRASS PALE).
read_colours() { read -r _ BLACK _ SKY _ GRASS _ PALE < <("$WORK/screen_colours" "$@"); }
# garden_shown X Y W H: true once the area has grass in it (the loading screen has none).
garden_shown() { read_colours "$@"; awk -v g="$GRASS" 'BEGIN { exit !(g > 0.2) }'; }
# mix_heard: true once more than 100000 bytes of Wine's sound output are not silent.
mix_heard() {
  HEARD=0
  [[ -f $WORK/sound.raw ]] && HEARD=$(tr -d '\000' <"$WORK/sound.raw" | wc -c)
  (( HEARD > 100000 ))
}
# count_stored: STORED, the number of REG_DWORD values under the saver's key.
count_stored() {
  limited "wine reg query" wine reg query "$KEY" >"$WORK/reg.txt" 2>&1
  STORED=$(grep -c REG_DWORD "$WORK/reg.txt")
}

# --- /s: the garden covers the screen; a key ends it with 0, Alt alone does not ---
step "/s"
start_scr /s --at "2024-06-01 13:30:00"
if ! wait_for_title "Marwick 3D SS"; then
  bad "/s: no saver window within $WAIT_LIMIT s"
else
  poll_until "$WAIT_LIMIT" garden_shown 0 0 1280 1024
  if awk -v b="$BLACK" -v s="$SKY" -v g="$GRASS" -v p="$PALE" \
       'BEGIN { exit !(b < 0.2 && s > 0.05 && g > 0.2 && p > 0.002) }'; then
    ok "/s covers the screen with the garden (black $BLACK sky $SKY grass $GRASS pale $PALE)"
  else
    bad "/s picture after up to $WAIT_LIMIT s: black $BLACK sky $SKY grass $GRASS pale $PALE"
  fi
  # The music and the ambient effect reach the mix (DirectSound, loaded at run time) once
  # the scene has loaded and the device has started.
  poll_until "$WAIT_LIMIT" mix_heard
  total=$(stat -c %s "$WORK/sound.raw" 2>/dev/null || echo 0)
  if (( HEARD > 100000 )); then
    ok "/s plays sound through DirectSound ($HEARD of $total bytes of the mix not silent)"
  else
    bad "/s sound: $HEARD of $total bytes of the mix not silent after up to $WAIT_LIMIT s"
  fi
  timeout 10 xdotool key alt
  if still_running "$SAVER_PID" 3; then ok "/s: Alt alone does not end it"; else bad "/s ended on Alt"; fi
  timeout 10 xdotool key space
  if ended "$SAVER_PID" "$WAIT_LIMIT"; then
    [[ $EXIT_CODE == 0 ]] && ok "/s: a key ends it with exit status 0" || bad "/s: exit status $EXIT_CODE"
  else
    bad "/s: a key did not end it within $WAIT_LIMIT s"; stop_saver
  fi
fi

# --- /c: the dialog; OK stores fourteen values and the frame rate limit, Cancel nothing; /s
# meanwhile exits at once ---
step "/c, Cancel"
limited "wine reg delete" wine reg delete "$KEY" /f >/dev/null 2>&1
start_scr /c
if ! wait_for_title "Lunavale 3D Screensaver Configuration"; then
  bad "/c: no dialog titled \"Lunavale 3D Screensaver Configuration\" within $WAIT_LIMIT s"
else
  ok "/c opens \"Lunavale 3D Screensaver Configuration\""
  wine "$SCR" /s >>"$WORK/saver.log" 2>&1 &
  second=$!
  PIDS+=("$second")
  if ended "$second" "$WAIT_LIMIT"; then
    [[ $EXIT_CODE == 0 ]] && ok "/s while the dialog is open exits at once (status 0)" ||
      bad "/s beside the dialog: exit status $EXIT_CODE"
  else
    bad "/s beside the dialog keeps running after $WAIT_LIMIT s"; kill "$second" 2>/dev/null
  fi
  if press_in "$WINDOW" Escape; then
    count_stored
    [[ $STORED == 0 ]] && ok "/c Cancel stores nothing" || bad "/c Cancel stored $STORED values"
  else
    bad "/c: Escape did not close the dialog within $WAIT_LIMIT s"; stop_saver
  fi
fi
step "/c, OK"
start_scr /c
if wait_for_title "Lunavale 3D Screensaver Configuration"; then
  if press_in "$WINDOW" Return; then
    count_stored
    if [[ $STORED == 15 ]] && grep -Eq 'FrameRateLimit +REG_DWORD +0x1e\b' "$WORK/reg.txt"; then
      ok "/c OK stores the fourteen values and the frame rate limit, 30 (wine reg query)"
    else
      bad "/c OK stored $STORED values: $(tr '\n' ' ' <"$WORK/reg.txt")"
    fi
  else
    bad "/c: Enter did not close the dialog within $WAIT_LIMIT s"; stop_saver
  fi
else
  bad "/c: no dialog the second time within $WAIT_LIMIT s"
fi

# --- /t: the 600 x 400 test window, drawn by a windowed device ---
step "/t"
start_scr /t --at "2024-06-01 13:30:00"
if wait_for_title "Marwick 3D SS"; then
  # Wine's X window is the client area, or (seen in some runs: there is no window manager)
  # the whole window with the frame Wine draws itself: then the client area is what is left
  # inside the frame and under the caption.
  read -r width height < <(xdotool getwindowgeometry "$WINDOW" | awk -F'[ x]+' '/Geometry/ { print $3, $4 }')
  read -r x y < <(xdotool getwindowgeometry "$WINDOW" | awk -F'[ ,:]+' '/Position/ { print $3, $4 }')
  frame=$(( (width - 600) / 2 ))
  caption=$(( height - 400 - frame ))
  if (( frame >= 0 && frame <= 8 && caption >= 0 && caption <= 40 )); then
    ok "/t opens the 600x400 test window (its X window ${width}x${height})"
  else
    bad "/t window is ${width}x${height}, not 600x400 and a frame"
  fi
  poll_until "$WAIT_LIMIT" garden_shown $(( x + frame )) $(( y + caption )) 600 400
  if awk -v b="$BLACK" -v g="$GRASS" 'BEGIN { exit !(b < 0.2 && g > 0.2) }'; then
    ok "/t draws the garden in its window (black $BLACK sky $SKY grass $GRASS pale $PALE)"
  else
    bad "/t picture after up to $WAIT_LIMIT s: black $BLACK sky $SKY grass $GRASS pale $PALE"
  fi
else
  bad "/t: no test window within $WAIT_LIMIT s"
fi
stop_saver

# --- /p HWND: the preview in a host's window; input does not end it ---
step "/p"
wine "$HOST_EXE" "$(winpath "$SCR")" 5 --at "2024-06-01 13:30:00" >"$WORK/host.log" 2>&1 &
host=$!
PIDS+=("$host")
preview_up() { grep -q "^preview up" "$WORK/host.log"; }
if ! wait_for_title "Marwick preview host"; then
  bad "/p: the host window did not appear within $WAIT_LIMIT s"
elif ! poll_until "$WAIT_LIMIT" preview_up; then
  bad "/p: no preview window in the host's within $WAIT_LIMIT s: $(tr '\r\n' '  ' <"$WORK/host.log")"
else
  timeout 10 xdotool mousemove --window "$WINDOW" 100 100 click 1 key space 2>/dev/null
  ended "$host" "$WAIT_LIMIT" || { bad "/p: the host did not end within $WAIT_LIMIT s"; kill "$host" 2>/dev/null; }
  read -r _ child _ size _ running _ code _ centre < <(tr -d '\r' <"$WORK/host.log" | tail -1)
  # The picture itself (bitmap 432, painted by the saver's own process) is not checked: Wine
  # 8 shows no GDI painting of one process in a child window of another's (its trace shows the
  # 155x115 blit; the host reads back its own grey at the picture's centre).
  if [[ ${child:-0} == 1 && ${size:-} == 320x240 && ${running:-0} == 1 ]]; then
    ok "/p makes its 320x240 window in the host's and input does not end it"
  else
    bad "/p: $(tr '\r\n' '  ' <"$WORK/host.log")"
  fi
  [[ ${code:-} == 0 ]] && ok "/p ends with status 0 when the host closes its window" ||
    bad "/p after the host closed: exit ${code:-?}"
fi
# --- --help and a usage error: a GUI program has no console, so they come in a message box ---
for args in "--help 0" "--no-such-option 2"; do
  read -r arg want <<<"$args"
  step "$arg"
  start_scr "$arg"
  if wait_for_title "Marwick 3D Garden Clock"; then
    if press_in "$WINDOW" Return; then
      [[ $EXIT_CODE == "$want" ]] && ok "$arg: a message box; closed, the run ends with $want" ||
        bad "$arg: exit status $EXIT_CODE, not $want"
    else
      bad "$arg: the message box did not close on Return"; stop_saver
    fi
  else
    bad "$arg: no message box titled \"Marwick 3D Garden Clock\" within $WAIT_LIMIT s"; stop_saver
  fi
done

# --- /c:HWND naming a window that is gone: the dialog is shown all the same ---
TITLE="Lunavale 3D Screensaver Configuration"
step "/c:<a window that is gone>"
start_scr "/c:1048560"
if wait_for_title "$TITLE"; then
  ok "/c:1048560 (no such window) shows the dialog"
  press_in "$WINDOW" Escape || { bad "/c:<gone>: Escape did not close the dialog"; stop_saver; }
else
  bad "/c:1048560 (no such window): no dialog within $WAIT_LIMIT s: $(tail -2 "$WORK/saver.log")"
  stop_saver
fi

# --- a raw command line whose unquoted program path holds blanks and a '-' ---
step "unquoted path with blanks"
mkdir -p "$WINEPREFIX/drive_c/Program Files/Screen-Savers"
cp "$SCR" "$WINEPREFIX/drive_c/Program Files/Screen-Savers/marwick3d.scr"
RAW='C:\Program Files\Screen-Savers\marwick3d.scr'
window_gone() { ! xdotool search --name "^$TITLE\$" >/dev/null 2>&1; }
limited "raw launch" wine "$RAW_EXE" "$RAW" "$RAW /c" >"$WORK/raw.log" 2>&1
if wait_for_title "$TITLE"; then
  ok "\"$RAW /c\" as one raw command line opens the dialog"
  key_in "$WINDOW" Escape
  poll_until "$WAIT_LIMIT" window_gone || bad "unquoted path: the dialog did not close on Escape"
else
  bad "\"$RAW /c\": no dialog within $WAIT_LIMIT s ($(tr '\r\n' '  ' <"$WORK/raw.log"))"
fi
xdotool search --name "^Marwick 3D SS\$" >/dev/null 2>&1 && bad "unquoted path: a saver window was opened"

# --- the installer, silent: installs, selects; its uninstaller takes it all back ---
step "installer"
DESKTOP='HKCU\Control Panel\Desktop'
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Marwick3D'
PREVIOUS='C:\windows\system32\previous.scr'
# reg_value KEY NAME: the value's data, empty when it is not there.
reg_value() {
  limited "wine reg query" wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }'
}
drive_files() {
  (cd "$WINEPREFIX/drive_c" && find . \( -ipath '*/temp' -o -path './users' \) -prune -o -type f -print | sort)
}
limited "wine reg add" wine reg add "$DESKTOP" /v SCRNSAVE.EXE /d "$PREVIOUS" /f >/dev/null 2>&1
limited "wine reg add" wine reg add "$DESKTOP" /v ScreenSaveActive /d 0 /f >/dev/null 2>&1
drive_files >"$WORK/files.before"
if limited "installer /S" wine "$SETUP_EXE" /S >"$WORK/setup.log" 2>&1; then
  installed=$(reg_value "$DESKTOP" SCRNSAVE.EXE)
  if [[ -f $WINEPREFIX/drive_c/windows/system32/marwick3d.scr &&
        ${installed,,} == c:\\windows\\system32\\*.scr && ${installed,,} != "${PREVIOUS,,}" &&
        $(reg_value "$DESKTOP" ScreenSaveActive) == 1 ]]; then
    ok "installer /S: marwick3d.scr in system32, SCRNSAVE.EXE=$installed, ScreenSaveActive=1"
  else
    bad "installer /S: file $(ls "$WINEPREFIX/drive_c/windows/system32/marwick3d.scr" 2>&1), SCRNSAVE.EXE=$installed"
  fi
  listed="$(reg_value "$UNINSTALL" DisplayName) | $(reg_value "$UNINSTALL" Publisher) | $(reg_value "$UNINSTALL" DisplayVersion)"
  if [[ $listed == "Marwick 3D Garden Clock | Orvex Studio | "[0-9]* && -n $(reg_value "$UNINSTALL" EstimatedSize) &&
        -n $(reg_value "$UNINSTALL" DisplayIcon) ]]; then
    ok "Apps & features lists it: $listed, with its size and icon"
  else
    bad "the uninstall entry: $listed"
  fi
  # The licence and the third-party notices go beside the uninstaller.
  notices=$(comm -13 "$WORK/files.before" <(drive_files) | grep -ciE '/(LICENSE|THIRD-PARTY-NOTICES)\.txt$' || true)
  [[ $notices == 2 ]] && ok "the installer put LICENSE.txt and THIRD-PARTY-NOTICES.txt in its folder" ||
    bad "the installer's folder holds $notices of LICENSE.txt and THIRD-PARTY-NOTICES.txt"
  uninstaller="$(reg_value "$UNINSTALL" InstallLocation)\\Uninstall.exe"
  # The uninstaller copies itself to a temporary folder and goes on from there: the test
  # waits for its entry to go.
  entry_gone() { ! limited "wine reg query" wine reg query "$UNINSTALL" >/dev/null 2>&1; }
  limited "uninstaller /S" wine "$uninstaller" /S >"$WORK/uninstall.log" 2>&1
  if poll_until "$WAIT_LIMIT" entry_gone; then
    drive_files >"$WORK/files.after"
    restored="$(reg_value "$DESKTOP" SCRNSAVE.EXE) $(reg_value "$DESKTOP" ScreenSaveActive)"
    [[ $restored == "$PREVIOUS 0" ]] && ok "uninstaller /S gives back SCRNSAVE.EXE=$PREVIOUS and ScreenSaveActive=0" ||
      bad "after the uninstaller: SCRNSAVE.EXE and ScreenSaveActive are $restored"
    if diff "$WORK/files.before" "$WORK/files.after" >"$WORK/files.diff"; then
      ok "uninstaller /S: drive C holds the same files as before the installer"
    else
      bad "uninstaller /S left or took files: $(tr '\n' ' ' <"$WORK/files.diff")"
    fi
    if limited "wine reg query" wine reg query "$KEY" >/dev/null 2>&1; then
      bad "uninstaller /S left the settings key $KEY"
    else
      ok "uninstaller /S removed the settings key"
    fi
  else
    bad "uninstaller /S: its Apps & features entry is still there after $WAIT_LIMIT s"
  fi
else
  bad "installer /S failed: $(tail -2 "$WORK/setup.log")"
fi
step "done"
exit $FAIL
