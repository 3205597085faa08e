#!/usr/bin/env bash
# Bad command lines and environments: host window ids that name nothing or a window of the
# other screen, a garbled XSCREENSAVER_WINDOW, --at and --size at and past their limits, a
# HOME or XDG_CONFIG_HOME that is missing or not writable. Each gets a clear message and the
# documented status (0 normal, 1 could not start, 2 usage error), never a crash.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/vanish_session.sh"
start_xvfb 1024x768x24 800x600x24

# crashed ERRFILE STATUS: a signal or a sanitizer report is a crash, whatever else was said.
crashed() {
  (( $2 >= 128 && $2 != 124 )) || grep -qE 'AddressSanitizer|runtime error:|LeakSanitizer' "$1"
}

# expect NAME STATUS PATTERN COMMAND...: runs COMMAND (2 min at most), then judges its status
# and that its stderr says PATTERN (an extended regex; empty: anything).
expect() {
  local name=$1 want=$2 pattern=$3 status; shift 3
  timeout 120 "$@" >"$WORK/out" 2>"$WORK/err"
  status=$?
  if crashed "$WORK/err" "$status"; then
    bad "$name: crashed (status $status): $(grep -m1 -E 'Sanitizer|runtime error' "$WORK/err")"
  elif [[ $status -ne $want ]]; then
    bad "$name: status $status, not $want: $(head -1 "$WORK/err")"
  elif [[ -n $pattern ]] && ! grep -qE "$pattern" "$WORK/err"; then
    bad "$name: stderr does not say /$pattern/: $(head -2 "$WORK/err")"
  else
    ok "$name (status $status${pattern:+: $(grep -m1 -E "$pattern" "$WORK/err")})"
  fi
}

# --- window ids -------------------------------------------------------------------------
GONE=0x7ffff0  # far above any id this fresh server handed out
expect "-window-id of no window" 1 "no window $GONE" "$BIN" -window-id "$GONE"
expect "/p of no window" 1 "no window $GONE" "$BIN" /p "$(( GONE ))"
expect "XSCREENSAVER_WINDOW of no window" 1 "no window $GONE" env XSCREENSAVER_WINDOW="$GONE" "$BIN"
for id in 0 zero 0x100000000 -5; do
  expect "-window-id $id" 2 "'$id' is not a window id" "$BIN" -window-id "$id"
done

# A window of the second screen: the saver draws into it as into any host window.
SCREEN0=$DISPLAY
DISPLAY=${SCREEN0%.*}.1 open_host || bad "no host window on the second screen"
for mode in window-id preview; do
  run_mode "$mode"
  if still_running "$SAVER_PID" 3; then
    ok "$mode on the second screen: it runs"
    if [[ $mode == window-id ]] && command -v import >/dev/null && command -v convert >/dev/null &&
       DISPLAY=${SCREEN0%.*}.1 import -window "$HOST_WIN" "$WORK/second.png" 2>/dev/null; then
      spread=$(convert "$WORK/second.png" -format '%[fx:standard_deviation]' info:)
      if awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }'; then ok "$mode on the second screen: the garden is drawn (spread $spread)"
      else bad "$mode on the second screen: the window is flat (spread $spread)"; fi
    fi
    kill -TERM "$SAVER_PID"
    timed_end "$mode on the second screen: SIGTERM ends it" "$(now_ms)" $((128 + 15)) 0
  else
    ended "$SAVER_PID" 1
    bad "$mode on the second screen: ended at once with status $EXIT_CODE: $(head -2 "$WORK/case.err")"
  fi
done
close_host

# --- XSCREENSAVER_WINDOW garbage: said in one line, ignored -----------------------------
for value in garbage 0x -1 0xffffffffffffffffff; do
  expect "XSCREENSAVER_WINDOW='$value'" 0 "XSCREENSAVER_WINDOW='$value' is not a window id" \
    env XSCREENSAVER_WINDOW="$value" "$BIN" --snapshot "$WORK/x.png" --size 8x8 --at "2009-03-05 13:30:00"
done

# --- --at and --size at and past their limits -------------------------------------------
for at in "1969-12-31 23:59:59" "1900-01-01 00:00:00" "9999-12-31 23:59:59" "2008-02-29 12:00:00"; do
  expect "--at '$at'" 0 "" "$BIN" --snapshot "$WORK/a.png" --size 8x8 --at "$at"
done
for at in "10000-01-01 00:00:00" "0000-01-01 00:00:00" "2009-02-29 00:00:00" "2009-03-05 24:00:00" \
          "2009-03-05 23:59:60" "2009-03-05 12:00" "99999999999-01-01 00:00:00" ""; do
  expect "--at '$at'" 2 "'$at' is not a local time" "$BIN" --snapshot "$WORK/a.png" --at "$at"
done
expect "/t --at past the limit" 2 "is not a local time" "$BIN" /t --at "10000-01-01 00:00:00"
for size in 1x1 8192x1 1x8192; do
  expect "--size $size" 0 "" "$BIN" --snapshot "$WORK/s.png" --size "$size" --at "2009-03-05 13:30:00"
done
for size in 8193x1 1x8193 0x5 5x0 -5x5 5x 12 8x8x8 99999999999999999999x1 4294967297x1; do
  expect "--size $size" 2 "'$size' is not a size" "$BIN" --snapshot "$WORK/s.png" --size "$size"
done

# --- HOME and XDG_CONFIG_HOME missing or not writable -----------------------------------
# As root every folder is writable: the cases run as root without the capabilities that
# override file permissions, so root meets them like any user (another user could not even
# reach / where the test root is private, as in a fresh chroot made by mktemp).
if [[ $(id -u) -ne 0 ]]; then
  AS=()
elif command -v setpriv >/dev/null; then
  AS=(setpriv --bounding-set -dac_override,-dac_read_search,-fowner --)
  chown 65534:65534 "$WORK"  # so the missing HOME cannot be made in it by its owner
else
  skip "no setpriv to run the settings cases without root's file capabilities"
fi
chmod 755 "$WORK"
mkdir -p "$WORK/ro/marwick3d"
cp "$XDG_CONFIG_HOME/marwick3d/settings" "$WORK/ro/marwick3d/settings"
chmod 555 "$WORK/ro" "$WORK/ro/marwick3d"
chmod 444 "$WORK/ro/marwick3d/settings"
before=$(cksum <"$WORK/ro/marwick3d/settings")
MISSING=$WORK/no-such-home
mkdir -m 777 "$WORK/pictures"
mkdir -m 555 "$WORK/locked"

expect "snapshot, HOME missing" 0 "" env HOME="$MISSING" XDG_CONFIG_HOME= MESA_SHADER_CACHE_DISABLE=true \
  "${AS[@]}" "$BIN" --snapshot "$WORK/pictures/h.png" --size 8x8 --at "2009-03-05 13:30:00"
expect "snapshot, HOME unset" 0 "" env -u HOME XDG_CONFIG_HOME= MESA_SHADER_CACHE_DISABLE=true \
  "${AS[@]}" "$BIN" --snapshot "$WORK/pictures/h.png" --size 8x8 --at "2009-03-05 13:30:00"
expect "snapshot, XDG_CONFIG_HOME read-only" 0 "" env HOME="$MISSING" XDG_CONFIG_HOME="$WORK/ro" \
  MESA_SHADER_CACHE_DISABLE=true "${AS[@]}" "$BIN" --snapshot "$WORK/pictures/h.png" --size 8x8 --at "2009-03-05 13:30:00"
expect "snapshot into a folder it cannot write" 1 "cannot write $WORK/locked/h.png" env HOME="$MISSING" \
  MESA_SHADER_CACHE_DISABLE=true "${AS[@]}" "$BIN" --snapshot "$WORK/locked/h.png" --size 8x8 --at "2009-03-05 13:30:00"

# config_ok NAME ENV...: the dialog as that user, OK pressed; the user is told the settings
# could not be saved, and it ends with status 1 (the run failed at what it was asked).
config_ok() {
  local name=$1 dialog box i; shift
  env "$@" MESA_SHADER_CACHE_DISABLE=true "${AS[@]}" "$BIN" >/dev/null 2>"$WORK/case.err" &
  SAVER_PID=$!
  PIDS+=("$SAVER_PID")
  if ! mode_ready config; then bad "$name: no dialog: $(head -2 "$WORK/case.err")"; stop_saver; return; fi
  dialog=$(xdotool search --name "Configuration\$" | head -1)
  xdotool windowfocus --sync "$dialog" key Return
  box=
  for i in $(seq 300); do
    box=$(xdotool search --name '^Warning!$' 2>/dev/null | head -1)
    [[ -n $box ]] && break
    kill -0 "$SAVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -n $box ]]; then
    ok "$name: OK says the settings could not be saved"
    xdotool windowfocus --sync "$box" key Return
  else
    bad "$name: OK said nothing"
  fi
  timed_end "$name: it ends with status 1" "$(now_ms)" 1 0
  crashed "$WORK/case.err" 0 && bad "$name: $(grep -m1 -E 'Sanitizer|runtime error' "$WORK/case.err")"
}
config_ok "dialog, HOME missing" HOME="$MISSING" XDG_CONFIG_HOME=
[[ -e $MISSING ]] && bad "dialog, HOME missing: it was made" || ok "dialog, HOME missing: nothing was made"
config_ok "dialog, XDG_CONFIG_HOME read-only" HOME="$MISSING" XDG_CONFIG_HOME="$WORK/ro"
[[ $(cksum <"$WORK/ro/marwick3d/settings") == "$before" ]] && ok "the read-only settings are unchanged" ||
  bad "the read-only settings changed"
[[ -z $(ls "$WORK/ro/marwick3d" | grep -v '^settings$') ]] || bad "files left in the read-only folder: $(ls "$WORK/ro/marwick3d")"
chmod -R u+w "$WORK/ro"
exit $FAIL
