# Sourced by the X11 process tests: a private Xvfb, a built helper client, a private
# settings folder, and clean-up of everything started. Not a test by itself.
#
#   source "$(dirname "$0")/xvfb_session.sh"
#   start_xvfb 1280x1024x24 || exit 0      # skips (exit 0) with a message when impossible
#   start_saver /s; wait_for_input; ...; ended "$SAVER_PID" || bad "..."
set -u
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d /tmp/marwick-xtest.XXXXXX)
PIDS=()
XVFB_PID=
FAIL=0

cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# A skip exits 77: ctest (SKIP_RETURN_CODE) reports it as skipped, and scripts/test.sh
# lists it with its reason.
skip() { echo "SKIP: $*"; exit 77; }
ok() { echo "ok   $*"; }
bad() { echo "FAIL $*"; FAIL=1; }

# start_xvfb GEOMETRY [SECOND_SCREEN_GEOMETRY]: a server on a free display (Xvfb picks it),
# DISPLAY set (to its first screen).
start_xvfb() {
  command -v Xvfb >/dev/null || skip "Xvfb is not installed"
  command -v xdotool >/dev/null || skip "xdotool is not installed"
  command -v cc >/dev/null || skip "no C compiler for the helper client"
  cc -o "$WORK/x11_helper" "$HERE/x11_helper.c" -lX11 -lXrandr -lXext 2>"$WORK/cc.log" ||
    skip "the helper client does not build: $(head -1 "$WORK/cc.log")"
  HELPER=$WORK/x11_helper
  exec 3>"$WORK/display"
  # -noreset keeps the server as it is when its last client leaves; XVFB_RESETS=1 lets it
  # reset then, as a plain X server does.
  local noreset=-noreset
  [[ ${XVFB_RESETS:-0} == 1 ]] && noreset=
  Xvfb -displayfd 3 -screen 0 "$1" ${2:+-screen 1 "$2"} -nolisten tcp $noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  local i
  for i in $(seq 300); do
    [[ -s $WORK/display ]] && break
    sleep 0.1
  done
  [[ -s $WORK/display ]] || { echo "FAIL Xvfb did not start: $(tail -1 "$WORK/xvfb.log")"; exit 1; }
  export DISPLAY=:$(head -1 "$WORK/display")
  unset XSCREENSAVER_WINDOW WAYLAND_DISPLAY
  export XDG_CONFIG_HOME=$WORK/config
  export LIBGL_ALWAYS_SOFTWARE=1
  write_settings 1
}

# write_settings EXIT_ON_MOUSE_MOVE(0/1): the user's stored settings, without sound.
write_settings() {
  mkdir -p "$XDG_CONFIG_HOME/marwick3d"
  printf 'marwick3d-settings 1\n[Software\\Orvex Studio\\Marwick 3D Screensaver]\n"ExitOnMouseMove"=dword:%08x\n"Music"=dword:00000001\n"SFX"=dword:00000001\n' \
    $(( $1 ? 2 : 1 )) >"$XDG_CONFIG_HOME/marwick3d/settings"
}

# start_saver ARGS...: the saver in the background; SAVER_PID.
start_saver() {
  "$BIN" "$@" >>"$WORK/saver.log" 2>&1 &
  SAVER_PID=$!
  PIDS+=("$SAVER_PID")
}

# Waits are generous and end as soon as the awaited thing happens: a saver under the
# sanitizers on a busy machine can take many seconds to start or to end.
# A sanitizer build starts and loads several times slower, and its orderly end waits for a
# scene load under way; on a busy machine that can pass 30 s.
# sanitized: true for an AddressSanitizer build (its one-second limits are reported, not
# judged).
sanitized() { ldd "${BIN:-/bin/true}" 2>/dev/null | grep -q libasan; }
if [[ -z ${WAIT_LIMIT:-} ]]; then
  WAIT_LIMIT=30
  sanitized && WAIT_LIMIT=90
fi

# poll_until SECONDS COMMAND...: true as soon as COMMAND succeeds, false after the time.
poll_until() {
  local limit=$(( $1 * 10 )) i; shift
  for (( i = 0; i < limit; ++i )); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

window_count() { xdotool search --class "Marwick 3D SS" 2>/dev/null | wc -l; }
mapped_window_count() { xdotool search --onlyvisible --class "Marwick 3D SS" 2>/dev/null | wc -l; }
at_least_windows() { (( $(mapped_window_count) >= $1 )); }

# wait_for_window [COUNT]: until COUNT (1) of the saver's windows are mapped.
wait_for_window() { poll_until "$WAIT_LIMIT" at_least_windows "${1:-1}"; }

# wait_for_input: until the saver has the input focus, i.e. its input reaches it.
wait_for_input() { poll_until "$WAIT_LIMIT" "$HELPER" focused; }

process_gone() { ! kill -0 "$1" 2>/dev/null; }

# ended PID [SECONDS]: true when the process ended within the time (generous by default);
# EXIT_CODE holds its code.
ended() {
  poll_until "${2:-$WAIT_LIMIT}" process_gone "$1" || return 1
  wait "$1"; EXIT_CODE=$?
  return 0
}

# still_running PID SECONDS: true when the process is alive after the time (a short window:
# this checks that something does NOT end).
still_running() { sleep "$2"; kill -0 "$1" 2>/dev/null; }

# stop_saver: ends a saver still running (test clean-up between cases).
stop_saver() {
  kill "$SAVER_PID" 2>/dev/null
  ended "$SAVER_PID" || kill -9 "$SAVER_PID" 2>/dev/null
  wait "$SAVER_PID" 2>/dev/null
}
