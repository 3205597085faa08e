#!/usr/bin/env bash
# Hosts that vanish, in every mode: the X server dying (status 1 and a one-line reason, within
# 1 s), the host's window destroyed (status 0, within 1 s), SIGTERM, SIGINT and SIGHUP (the
# orderly shutdown, status 0), SIGPIPE ignored; no display, no OpenGL, no sound device;
# monitors added and removed again and again while it runs. Every exit prints how long it
# took; the 1 s limits are judged with a margin for a busy machine (LIMIT_MS) and in the plain
# build only: under AddressSanitizer the times are only printed.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/vanish_session.sh"
new_server
LIMIT_MS=3000  # 1 s asked, 2 s of margin for a loaded machine

# --- the X server dies ------------------------------------------------------------------
for mode in saver test preview window-id root config; do
  new_server
  if needs_host "$mode"; then open_host || { bad "$mode: no host window"; continue; }; fi
  run_mode "$mode"
  if ! mode_ready "$mode"; then bad "$mode: did not start: $(head -3 "$WORK/case.err")"; continue; fi
  before=$(wc -l <"$WORK/case.err")
  t0=$(now_ms)
  kill -9 "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  if timed_end "$mode: the X server dies" "$t0" 1 "$LIMIT_MS"; then
    said=$(tail -n +$(( before + 1 )) "$WORK/case.err")
    if [[ $(wc -l <<<"$said") -eq 1 && $said == *"X server"* ]]; then
      ok "$mode: one line says why: $said"
    else
      bad "$mode: the reason is not one line about the X server: $said"
    fi
  fi
done

# --- the host's window is destroyed -----------------------------------------------------
new_server
for mode in preview window-id env-window; do
  open_host || { bad "$mode: no host window"; continue; }
  run_mode "$mode"
  if ! mode_ready "$mode"; then bad "$mode: did not start: $(head -3 "$WORK/case.err")"; continue; fi
  t0=$(now_ms)
  close_host
  timed_end "$mode: the host's window is destroyed" "$t0" 0 "$LIMIT_MS"
done

# --- signals: SIGPIPE is ignored, the stop signals end it in order ----------------------
for c in saver:TERM saver:HUP test:INT test:HUP preview:TERM preview:HUP window-id:HUP \
         root:HUP; do
  mode=${c%%:*} sig=${c##*:}
  if needs_host "$mode"; then open_host || { bad "$mode: no host window"; continue; }; fi
  run_mode "$mode"
  if ! mode_ready "$mode"; then bad "$mode: did not start: $(head -3 "$WORK/case.err")"; continue; fi
  kill -PIPE "$SAVER_PID"
  if still_running "$SAVER_PID" 1; then ok "$mode: SIGPIPE is ignored"; else bad "$mode: SIGPIPE ended it"; fi
  t0=$(now_ms)
  kill -"$sig" "$SAVER_PID"
  timed_end "$mode: SIG$sig ends it in order" "$t0" 0 0
  needs_host "$mode" && close_host
done

# --- no sound device: the scene runs silent ---------------------------------------------
write_sound_settings() {
  printf 'marwick3d-settings 1\n[Software\\Orvex Studio\\Marwick 3D Screensaver]\n"Music"=dword:00000002\n"SFX"=dword:00000002\n' \
    >"$XDG_CONFIG_HOME/marwick3d/settings"
}
write_sound_settings
ALSOFT_DRIVERS=no-such-driver run_mode saver
if mode_ready saver && still_running "$SAVER_PID" 2; then
  ok "no sound device: the scene runs"
  echo "     stderr without a sound device: $(wc -l <"$WORK/case.err") line(s)"
  sleep 0.3
  xdotool key a
  timed_end "no sound device: a key ends it" "$(now_ms)" 0 0
else
  bad "no sound device: it did not run: $(head -3 "$WORK/case.err")"
fi
write_settings 1

# --- no OpenGL: the start-up message, then status 1 -------------------------------------
__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json LIBGL_DRIVERS_PATH=/nonexistent run_mode test
box=
for _ in $(seq 300); do
  box=$(xdotool search --name '^Error!$' 2>/dev/null | head -1)
  [[ -n $box ]] && break
  kill -0 "$SAVER_PID" 2>/dev/null || break
  sleep 0.1
done
if [[ -n $box ]]; then
  ok "no OpenGL: an error box says so"
  "$HELPER" close "$box"  # as the box's close button would
else
  echo "     no OpenGL: no box; stderr: $(head -2 "$WORK/case.err")"
fi
timed_end "no OpenGL: it ends" "$(now_ms)" 1 0

# --- no display at all ------------------------------------------------------------------
for mode in saver test root config; do
  DISPLAY= run_mode "$mode"
  timed_end "$mode without a display" "$(now_ms)" 1 0
  [[ -s $WORK/case.err ]] && ok "$mode without a display says why: $(head -1 "$WORK/case.err")" ||
    bad "$mode without a display: no message"
done

# --- monitors come and go while it runs -------------------------------------------------
run_mode saver
if mode_ready saver; then
  if "$HELPER" monitors; then
    for round in 1 2 3 4 5; do
      "$HELPER" nomonitors || bad "monitors could not be removed"
      sleep 0.3
      "$HELPER" monitors || bad "monitors could not be added"
      sleep 0.3
    done
    "$HELPER" nomonitors
    if still_running "$SAVER_PID" 1; then ok "monitors added and removed five times: still running"; else bad "a monitor change ended it"; fi
    sleep 0.3
    xdotool key a
    timed_end "after the monitor changes a key ends it" "$(now_ms)" 0 0
  else
    echo "SKIP monitors: this X server cannot define RandR monitors"
    stop_saver
  fi
else
  bad "saver: did not start for the monitor changes"
fi
exit $FAIL
