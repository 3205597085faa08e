#!/usr/bin/env bash
# What the machine lacks or changes: no sound device (the scene runs silent), no OpenGL (the
# start-up message, status 1), no display (a message, status 1), monitors added and removed
# again and again while the saver runs.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/vanish_session.sh"
new_server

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
