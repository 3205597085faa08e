#!/usr/bin/env bash
# The configuration dialog as a user meets it, on a virtual X display: /c opens it, a click on
# Show FPS and OK saves all fourteen values, Cancel saves nothing, and while the dialog is
# open a second start (/s or /c) ends at once without a window; About, Visit and Escape work;
# the keyboard: Tab in the template's order, Return for OK (or the focused button), Escape.
# Without any display /c says why and ends with 1. Screenshots go to <build>/test-output/.
set -u
bin=$1
fail=0
ok()  { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

work=$(mktemp -d /tmp/marwick-config-test.XXXXXX)
cleanup() {
  [[ -n ${app:-} ]] && kill "$app" 2>/dev/null
  [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config
store=$XDG_CONFIG_HOME/marwick3d/settings

out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$bin" /c 2>&1); code=$?
if [[ $code -eq 1 && $out == *"needs a display"* ]]; then ok "no display: /c explains and ends with 1"
else bad "no display: exit $code, output: $out"; fi

for tool in Xvfb xdotool; do
  if ! command -v $tool >/dev/null; then echo "skip: $tool is not installed"; exit $fail; fi
done

display=
for n in $(seq 71 99); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  if kill -0 "$xvfb" 2>/dev/null && [[ -e /tmp/.X11-unix/X$n ]]; then display=:$n; break; fi
  xvfb=
done
[[ -z $display ]] && { echo "FAIL no free display for Xvfb"; exit 1; }
export DISPLAY=$display
title="Lunavale 3D Screensaver Configuration"

open_dialog() {  # [SWITCH] starts /c (or SWITCH) and waits for its window; sets app and win
  "$bin" "${1:-/c}" >"$work/app.log" 2>&1 &
  app=$!
  win=
  for _ in $(seq 150); do
    win=$(xdotool search --name "^$title\$" 2>/dev/null | head -1)
    [[ -n $win ]] && break
    sleep 0.2
  done
  [[ -n $win ]]
}

# Pixel position of the centre of a control given in dialog units (x y w h), found from the
# window's size the way the dialog computed its own layout (350 x 255 units, 44 pixels of the
# height taken off with the bottom buttons, which moved up by those 44).
click_at() {  # click_at X Y W H [lifted]
  local geometry width height
  geometry=$(xdotool getwindowgeometry "$win")
  width=$(sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1/p' <<<"$geometry")
  height=$(sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\2/p' <<<"$geometry")
  local px=$(( ($1 + $3 / 2) * width / 350 ))
  local py=$(( ($2 + $4 / 2) * (height + 44) / 255 ))
  [[ ${5:-} == lifted ]] && py=$(( py - 44 ))
  xdotool mousemove --window "$win" "$px" "$py" click 1
  sleep 0.3
}

wait_exit() {  # wait_exit PID SECONDS -> the exit code, or 124 on timeout
  for _ in $(seq $(( $2 * 10 ))); do
    if ! kill -0 "$1" 2>/dev/null; then wait "$1"; return $?; fi
    sleep 0.1
  done
  return 124
}

if open_dialog; then ok "/c opens the dialog titled '$title'"
else bad "/c showed no dialog: $(cat "$work/app.log")"; exit 1; fi
[[ -s $store ]] && ok "opening created the settings store" || bad "no settings store after opening"

# While it is open, another start does not run.
out=$(timeout 20 "$bin" /s 2>&1); code=$?
if [[ $code -eq 0 && -z $out ]] && ! xdotool search --name "^Marwick 3D SS\$" >/dev/null 2>&1; then
  ok "a second /s ends at once and silently while the dialog is open"
else bad "second /s: exit $code, output: $out"; fi
out=$(timeout 20 "$bin" /c 2>&1); code=$?
count=$(xdotool search --name "^$title\$" 2>/dev/null | wc -l)
if [[ $code -eq 0 && $count -eq 1 ]]; then ok "a second /c opens no second dialog"
else bad "second /c: exit $code, $count dialogs, output: $out"; fi

shots=$(dirname "$bin")/../test-output
mkdir -p "$shots"
if command -v import >/dev/null; then
  import -window "$win" "$shots/config-dialog.png" && ok "screenshot in $shots/config-dialog.png"
elif command -v xwd >/dev/null && command -v convert >/dev/null; then
  xwd -id "$win" | convert xwd:- "$shots/config-dialog.png" && ok "screenshot (xwd)"
else
  echo "note: no screenshot tool (imagemagick) installed"
fi

click_at 252 109 10 10          # Show FPS: the check mark
click_at 214 235 59 13 lifted   # OK
wait_exit "$app" 30; code=$?
app=
if [[ $code -eq 0 ]]; then ok "OK closes the dialog"; else bad "OK: exit $code"; fi
names=(ShowFPS DigClock_24H ShowTime ExitOnMouseMove SFX Music UseDesktopSettings GmCntrl
       Height Width BitCount FSAA MusicVolume UseBumpWater)
missing=
for name in "${names[@]}"; do grep -q "^\"$name\"=dword:" "$store" || missing+=" $name"; done
if [[ -z $missing ]] && grep -q '^"ShowFPS"=dword:00000002$' "$store" &&
   grep -q '^"MusicVolume"=dword:0000004b$' "$store"; then
  ok "OK wrote all fourteen values, Show FPS on"
else bad "store after OK lacks:$missing; it holds: $(cat "$store")"; fi

before=$(cat "$store")
if open_dialog; then
  click_at 252 109 10 10             # Show FPS off again
  click_at 278 235 59 13 lifted      # Cancel
  wait_exit "$app" 30; code=$?
  app=
  if [[ $code -eq 0 && "$(cat "$store")" == "$before" ]]; then ok "Cancel writes nothing"
  else bad "Cancel: exit $code, store changed: $(diff <(echo "$before") "$store")"; fi
else bad "the dialog did not open a second time"; fi

# Visit hands the web address to the desktop's handler (a stand-in here); Escape cancels.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s" "$1" > "%s/visited"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
if PATH=$work/bin:$PATH open_dialog; then
  click_at 278 185 59 13             # About...
  about=
  for _ in $(seq 300); do about=$(xdotool search --name '^About$' 2>/dev/null | head -1); [[ -n $about ]] && break; sleep 0.1; done
  if [[ -n $about ]]; then
    import -window "$about" "$shots/about-box.png" 2>/dev/null
    xdotool mousemove --window "$about" 10 10 key Return
    for _ in $(seq 300); do xdotool search --name '^About$' >/dev/null 2>&1 || break; sleep 0.1; done
    if ! xdotool search --name '^About$' >/dev/null 2>&1 && kill -0 "$app" 2>/dev/null; then
      ok "About opens the About box; its OK closes only the box"
    else bad "the About box did not close on Return, or took the dialog with it"; fi
  else bad "About showed no About box"; fi
  click_at 214 185 59 13             # Visit...
  for _ in $(seq 300); do [[ -s $work/visited ]] && break; sleep 0.1; done
  if [[ $(cat "$work/visited" 2>/dev/null) == http* ]]; then ok "Visit opens $(cat "$work/visited")"
  else bad "Visit handed nothing to xdg-open"; fi
  xdotool mousemove --window "$win" 10 10 key Escape  # keys go to the window under the pointer
  wait_exit "$app" 30; code=$?
  app=
  if [[ $code -eq 0 && "$(cat "$store")" == "$before" ]]; then ok "Escape closes without saving"
  else bad "Escape: exit $code"; fi
else bad "the dialog did not open a third time"; fi

# The keyboard, as the dialog manager answers it. With a known store the tab stops are, in
# the template's order: (mode list, greyed while Use Desktop Settings is on) Use Desktop
# Settings, volume, Music, SFX, gamma, anti-aliasing list, frame rate limit list, Show FPS,
# Show Time, the 24h/12h pair (one stop), Exit on Mouse Move, (the GNOME delay list), Visit,
# About, Restore Defaults, OK, Cancel. By the screen's rows, Show FPS would come before the
# gamma slider instead.
printf 'marwick3d-settings 1\n[Software\\Orvex Studio\\Marwick 3D Screensaver]\n%s' \
  '"UseDesktopSettings"=dword:00000002
"Music"=dword:00000002
"SFX"=dword:00000002
"ShowTime"=dword:00000002
"ShowFPS"=dword:00000001
"ExitOnMouseMove"=dword:00000001
"GmCntrl"=dword:00000064
' >"$store"
value() { sed -n "s/^\"$1\"=dword:\(.*\)/\1/p" "$store"; }
keys() { xdotool mousemove --window "$win" 4 4 key --delay 120 "$@"; }  # pointer in: focus
if open_dialog; then
  keys Tab Tab Tab Tab Page_Up Tab Tab Down Tab space Tab Tab Tab space Return
  wait_exit "$app" 20; code=$?
  app=
  if [[ $code -eq 0 && $(value ShowFPS) == 00000002 && $(value ExitOnMouseMove) == 00000002 &&
        $(value GmCntrl) != 00000064 && $(value UseDesktopSettings) == 00000002 &&
        $(value Music) == 00000002 && $(value SFX) == 00000002 && $(value ShowTime) == 00000002 &&
        $(value FrameRateLimit) == 00000028 ]]; then
    ok "Tab walks the template's order; Down moves the frame rate limit from 30 to 40; Return presses OK and writes the changes"
  else bad "Tab/Return: exit $code; store: $(tr '\n' ' ' <"$store")"; fi
else bad "the dialog did not open for the keyboard"; fi

before=$(cat "$store")
if open_dialog; then
  keys space Escape            # a change, then Escape
  wait_exit "$app" 20; code=$?
  app=
  if [[ $code -eq 0 && "$(cat "$store")" == "$before" ]]; then ok "Escape after a change writes nothing"
  else bad "Escape after a change: exit $code, store changed"; fi
else bad "the dialog did not open for Escape"; fi

if open_dialog; then
  # Use Desktop Settings off (the mode list takes the focus again), back over the mode list
  # to Cancel at the end, where Return presses the focused button.
  keys space shift+Tab shift+Tab Return
  wait_exit "$app" 20; code=$?
  app=
  if [[ $code -eq 0 && "$(cat "$store")" == "$before" ]]; then
    ok "Shift+Tab walks back and wraps to Cancel; Return presses the focused Cancel"
  else bad "Shift+Tab/Return on Cancel: exit $code, store: $(diff <(echo "$before") "$store")"; fi
else bad "the dialog did not open for Shift+Tab"; fi

# /c:ID for a window that is gone by the time the dialog starts: shown all the same.
gone=$(printf '%d' 0x3fffff)  # the top of a client's id range: no window has it
if open_dialog "/c:$gone"; then
  keys Escape
  wait_exit "$app" 20; code=$?
  app=
  [[ $code -eq 0 ]] && ok "/c:$gone (no such window) shows the dialog" || bad "/c:$gone: exit $code"
else bad "/c:$gone (no such window) showed no dialog: $(cat "$work/app.log")"; fi

exit $fail
