# Sourced after xvfb_session.sh by the tests of hosts that vanish: host windows that can be
# taken away, fresh X servers that can be killed, and clocks for how long an exit took.
# Not a test by itself.

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# new_server: a fresh Xvfb (ending the one before), for cases that kill the server.
new_server() {
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  fi
  rm -f "$WORK/display"
  start_xvfb 1024x768x24
}

# open_host: a top-level window for hosted runs; HOST_WIN is its id. close_host destroys it.
open_host() {
  rm -f "$WORK/host.in" "$WORK/host.id"
  mkfifo "$WORK/host.in"
  "$HELPER" window 640 480 <"$WORK/host.in" >"$WORK/host.id" &
  PIDS+=("$!")
  exec {HOST_FD}>"$WORK/host.in"
  local i
  for i in $(seq 100); do
    [[ -s $WORK/host.id ]] && break
    sleep 0.1
  done
  HOST_WIN=$(head -1 "$WORK/host.id")
  [[ -n $HOST_WIN ]]
}
close_host() {
  exec {HOST_FD}>&-
  HOST_FD=
}

# run_mode MODE: starts the saver in one of the modes by name; SAVER_PID, its stderr in
# $WORK/case.err. Modes: saver test preview window-id env-window root config.
run_mode() {
  local args=() envs=()
  case $1 in
    saver) args=(/s) ;;
    test) args=(/t) ;;
    preview) args=(/p "$HOST_WIN") ;;
    window-id) args=(-window-id "$HOST_WIN") ;;
    env-window) envs=(XSCREENSAVER_WINDOW="$(printf '0x%x' "$HOST_WIN")") ;;
    root) args=(-root) ;;
    config) args=(/c) ;;
  esac
  # The saver must not hold the host's pipe open: the host closes when the test lets go.
  if [[ -n ${HOST_FD:-} ]]; then
    env "${envs[@]}" "$BIN" "${args[@]}" >/dev/null 2>"$WORK/case.err" {HOST_FD}>&- &
  else
    env "${envs[@]}" "$BIN" "${args[@]}" >/dev/null 2>"$WORK/case.err" &
  fi
  SAVER_PID=$!
  PIDS+=("$SAVER_PID")
}

# mode_ready MODE: waits (30 s at most) until the mode shows what it draws into, then gives a
# hosted run, which makes no window of its own, a moment to start drawing.
mode_ready() {
  local i
  case $1 in
    saver | test | preview)
      for i in $(seq 300); do
        (( $(window_count) >= 1 )) && return 0
        kill -0 "$SAVER_PID" 2>/dev/null || return 1
        sleep 0.1
      done
      return 1 ;;
    config)
      for i in $(seq 300); do
        xdotool search --name "Configuration\$" >/dev/null 2>&1 && return 0
        kill -0 "$SAVER_PID" 2>/dev/null || return 1
        sleep 0.1
      done
      return 1 ;;
    *) still_running "$SAVER_PID" 2 ;;
  esac
}

# needs_host MODE: true for the modes that draw into a window the host gives.
needs_host() { [[ $1 == preview || $1 == window-id || $1 == env-window ]]; }

# timed_end NAME T0_MS WANT_STATUS LIMIT_MS: waits generously for the end, then judges the
# status, and the time since T0 against LIMIT_MS (0: only reported; never under ASan).
timed_end() {
  local name=$1 t0=$2 want=$3 limit=$4 took
  if ! ended "$SAVER_PID"; then
    bad "$name: still running after $WAIT_LIMIT s"
    kill -9 "$SAVER_PID" 2>/dev/null
    wait "$SAVER_PID" 2>/dev/null
    return 1
  fi
  took=$(( $(now_ms) - t0 ))
  echo "     $name: ended after $took ms with status $EXIT_CODE"
  if [[ $EXIT_CODE -ne $want ]]; then bad "$name: status $EXIT_CODE, not $want"; return 1; fi
  if (( limit > 0 )) && ! sanitized && (( took > limit )); then
    bad "$name: took $took ms, more than $limit ms"
    return 1
  fi
  ok "$name"
}
