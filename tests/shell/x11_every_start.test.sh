#!/usr/bin/env bash
# Every start on X11 succeeds, on a busy machine: each X11 mode (-root, -window-id, -window,
# /s, /p) is started again and again in one Xvfb while two processes burn both cores. The
# server resets whenever its last client leaves, as a plain X server does, and while it
# resets it refuses connections: the modes that need no host run with no other client. A start
# has succeeded when its picture shows (the scene's loading picture or the preview's bitmap
# in the window it draws into); it fails when the saver ends first. Each start is then ended
# with SIGTERM and must end, with nothing said on stderr.
#
# STARTS (20; 3 in a sanitizer build, whose starts and orderly ends are several times slower:
# an end there waits for the scene load under way) starts of each mode.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
XVFB_RESETS=1 start_xvfb 1280x800x24
starts=${STARTS:-20}
sanitized && starts=${STARTS:-3}

# The busy machine: as a user's machine is while it compiles or plays a video.
for _ in 1 2; do
  nice -n 5 bash -c 'while :; do :; done' &
  PIDS+=("$!")
done

host=
# The window a mode draws into, once it is there: the host's, the root, or the saver's own.
target_of() {
  case $1 in
    -root) echo root ;;
    -window-id|/p) echo "$host" ;;
    *) xdotool search --onlyvisible --class "Marwick 3D SS" 2>/dev/null | head -1 ;;
  esac
}
shows_picture() {  # shows_picture MODE PID: the picture is there, or the saver has ended
  process_gone "$2" && return 0
  local t
  t=$(target_of "$1")
  [[ -n $t ]] && "$HELPER" painted "$t"
}

# Each look at the picture is a client of the server; looking seldom leaves the saver alone
# with the server most of the time, as it is on a display nobody else uses.
sparse_poll_until() {  # sparse_poll_until SECONDS COMMAND...: looks twice a second
  local limit=$(( $1 * 2 )) i; shift
  for (( i = 0; i < limit; ++i )); do
    "$@" && return 0
    sleep 0.5
  done
  return 1
}

every_start() {  # every_start MODE ARGS...
  local mode=$1 good=0 i log
  shift
  for (( i = 1; i <= starts; ++i )); do
    log=$WORK/start-$i.log
    "$BIN" "$@" >"$log" 2>&1 &
    SAVER_PID=$!
    PIDS+=("$SAVER_PID")
    if ! sparse_poll_until "$WAIT_LIMIT" shows_picture "$mode" "$SAVER_PID"; then
      bad "$mode start $i: no picture within $WAIT_LIMIT s"
      stop_saver
      continue
    fi
    if process_gone "$SAVER_PID"; then
      wait "$SAVER_PID"
      bad "$mode start $i ended at once (status $?): $(head -c 400 "$log")"
      continue
    fi
    kill -TERM "$SAVER_PID"
    if ! ended "$SAVER_PID"; then
      bad "$mode start $i ignores SIGTERM"
      stop_saver
    elif [[ -s $log ]]; then
      bad "$mode start $i said: $(head -c 400 "$log")"
    else
      good=$((good + 1))
    fi
  done
  if (( good == starts )); then ok "$mode: $good of $starts starts"; else bad "$mode: $good of $starts starts"; fi
}

every_start -root -root
every_start -window -window
every_start /s /s
# A host's window: its client stays connected, so the server does not reset meanwhile.
coproc HOST { "$HELPER" window 640 480; }
PIDS+=("$HOST_PID")
read -r -u "${HOST[0]}" host || { bad "no host window"; exit 1; }
every_start -window-id -window-id "$host"
every_start /p /p "$host"
exec {HOST[1]}>&-
exit $FAIL
