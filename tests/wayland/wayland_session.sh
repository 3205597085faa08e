# Sourced by the Wayland process tests: a private headless sway (wlroots, pixman renderer) with
# its own runtime folder and sockets, a held keyboard and a virtual pointer for input, grim for
# pictures, and the shared helpers of the X11 tests (../shell/xvfb_session.sh: ok/bad/skip,
# waits, settings, start_saver/stop_saver). Not a test by itself.
#
#   source "$(dirname "$0")/wayland_session.sh"
#   start_sway 2                       # two 640x480 outputs side by side; skips when impossible
#   start_saver /s; wait_for_garden HEADLESS-1 || bad ...
#   pointer "click left"; key a; ended "$SAVER_PID" ...
#
# sway refuses to run as root: a root test runs it as MARWICK_WAYLAND_USER (default nobody)
# and stays root itself, which may use any socket; the clients all run as the test's user.
source "$(dirname "${BASH_SOURCE[0]}")/../shell/xvfb_session.sh"
POINTER_HELPER=$(dirname "$BIN")/wayland_pointer
# The saver must take Wayland because the session offers it, not find an X server instead.
unset DISPLAY XSCREENSAVER_WINDOW
export XDG_CONFIG_HOME=$WORK/config
export LIBGL_ALWAYS_SOFTWARE=1
write_settings 1
RUNTIME=$WORK/run
# Pictures are judged by their sky and grass, so the runs take place by day.
DAYTIME=(--at "2009-03-05 13:30:00")

# as_compositor_user COMMAND... &: becomes COMMAND, run as the compositor's user with a clean
# environment but for what a headless compositor needs (exec: the background job's PID is the
# compositor's, which the clean-up ends).
as_compositor_user() {
  local user=${MARWICK_WAYLAND_USER:-nobody} env=(env -i PATH=/usr/bin:/bin HOME="$WORK"
    XDG_RUNTIME_DIR="$RUNTIME" "${COMPOSITOR_ENV[@]}")
  if [[ $(id -u) -ne 0 ]]; then
    exec "${env[@]}" "$@"
  else
    exec "${env[@]}" setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups "$@"
  fi
}

# A runtime folder the compositor's user owns (with mode 0700, as Wayland wants); the test's
# folder lets that user pass through to it.
make_runtime() {
  local user=${MARWICK_WAYLAND_USER:-nobody}
  if [[ $(id -u) -eq 0 ]]; then
    id -u "$user" >/dev/null 2>&1 || skip "no user '$user' to run the compositor as (MARWICK_WAYLAND_USER)"
    command -v setpriv >/dev/null || skip "setpriv (util-linux) is not installed"
    chmod o+x "$WORK"
  fi
  mkdir -p "$RUNTIME"
  [[ $(id -u) -eq 0 ]] && chown "$user" "$RUNTIME"
  chmod 0700 "$RUNTIME"
  export XDG_RUNTIME_DIR=$RUNTIME
}

socket_in_runtime() { compgen -G "$RUNTIME/$1" >/dev/null; }

# start_sway OUTPUTS [WxH]: headless sway with OUTPUTS outputs of WxH (640x480) in a row
# (HEADLESS-1, HEADLESS-2, ...); WAYLAND_DISPLAY and SWAYSOCK set; a keyboard held for the
# whole test (a seat without one would only get it with the first key, which then arrives too
# early).
start_sway() {
  local n=$1 size=${2:-640x480} tool i
  for tool in sway swaymsg grim wtype convert compare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  [[ -x $POINTER_HELPER ]] || skip "the pointer helper $POINTER_HELPER is not built"
  make_runtime
  {
    echo "xwayland disable"
    for (( i = 1; i <= n; ++i )); do
      echo "output HEADLESS-$i resolution $size position $(( (i - 1) * ${size%x*} )) 0"
    done
  } >"$WORK/sway.config"
  chmod 0644 "$WORK/sway.config"
  COMPOSITOR_ENV=(WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
                  WLR_HEADLESS_OUTPUTS="$n")
  as_compositor_user sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
  COMPOSITOR_PID=$!
  PIDS+=("$COMPOSITOR_PID")
  if ! poll_until "$WAIT_LIMIT" socket_in_runtime "sway-ipc.*.sock"; then
    kill -0 "$COMPOSITOR_PID" 2>/dev/null || skip "sway does not start here: $(grep -m1 -i error "$WORK/sway.log")"
    echo "FAIL sway made no sockets: $(tail -2 "$WORK/sway.log")"; exit 1
  fi
  export SWAYSOCK WAYLAND_DISPLAY
  SWAYSOCK=$(compgen -G "$RUNTIME/sway-ipc.*.sock" | head -1)
  poll_until "$WAIT_LIMIT" socket_in_runtime "wayland-*[0-9]" || { echo "FAIL sway made no Wayland socket"; exit 1; }
  WAYLAND_DISPLAY=$(basename "$(compgen -G "$RUNTIME/wayland-*[0-9]" | head -1)")
  poll_until "$WAIT_LIMIT" outputs_are "$n" || { echo "FAIL sway has not $n outputs"; exit 1; }
  wtype -s 3600000 x >>"$WORK/wtype.log" 2>&1 &
  PIDS+=("$!")
  poll_until "$WAIT_LIMIT" seat_has keyboard || { echo "FAIL the held keyboard did not come"; exit 1; }
}

output_names() { swaymsg -t get_outputs 2>/dev/null | sed -n 's/^ *"name": "\(HEADLESS-[0-9]*\)".*/\1/p'; }
outputs_are() { (( $(output_names | wc -l) == $1 )); }
seat_has() { swaymsg -t get_seats 2>/dev/null | grep -q "\"type\": \"$1\""; }

# The pointer: a virtual pointer device for the whole test, driven through a co-process.
# pointer COMMAND: one command of tests/wayland/virtual_pointer.c, waited for.
start_pointer() {
  coproc POINTER { "$POINTER_HELPER" 2>>"$WORK/pointer.log"; }
  PIDS+=("$POINTER_PID")
  local reply=
  read -r -t "$WAIT_LIMIT" -u "${POINTER[0]}" reply
  [[ $reply == ready ]] || { echo "FAIL the pointer helper did not start: $(cat "$WORK/pointer.log")"; exit 1; }
  poll_until "$WAIT_LIMIT" seat_has pointer || { echo "FAIL the seat has no pointer"; exit 1; }
}
pointer() {
  local reply=
  echo "$*" >&"${POINTER[1]}"
  read -r -t "$WAIT_LIMIT" -u "${POINTER[0]}" reply && [[ $reply == ok ]]
}

# key NAME: a key pressed and released (a second keyboard: the seat takes its keymap).
key() { wtype -k "$1" 2>>"$WORK/wtype.log"; }

# The garden on an output: some of an 8 x 8 grid of averaged cells sky blue, some grass green.
colours() {  # colours PNG -> "R G B" per cell
  convert "$1" -scale 8x8! -depth 8 txt:- |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
    awk '{print int($1), int($2), int($3)}'
}
garden_on() {  # garden_on OUTPUT [PNG]: true when OUTPUT shows sky and grass now
  local png=${2:-$WORK/$1.png} r g b sky=0 grass=0
  grim -o "$1" "$png" 2>/dev/null || return 1
  while read -r r g b; do
    (( b > r + 25 && b > g )) && sky=1
    (( g > r + 10 && g > b + 10 )) && grass=1
  done < <(colours "$png")
  (( sky && grass ))
}
# wait_for_garden OUTPUT: until the garden shows there (the loading screen comes first, and a
# camera may look at the lawn alone for a moment).
wait_for_garden() { poll_until "$WAIT_LIMIT" garden_on "$1"; }

# sigterm_ends_with_0: SIGTERM to the running saver ends it, with status 0 (on Wayland).
sigterm_ends_with_0() {
  kill -TERM "$SAVER_PID"
  if ended "$SAVER_PID"; then
    [[ $EXIT_CODE -eq 0 ]] && ok "SIGTERM ends it with status 0" || bad "SIGTERM: exit status $EXIT_CODE"
  else bad "SIGTERM: still running"; stop_saver; fi
}

# complaints [LOG]: the protocol errors, compositor complaints and sanitizer reports the saver
# printed (in saver.log, or LOG: a saver started by another process is no child whose status
# the test sees); false when there are none.
complaints() {
  local log=${1:-$WORK/saver.log}
  [[ -e $log ]] || { echo "no log $log"; return 0; }
  grep -i -e "protocol error" -e "wl_display@" -e "error in client communication" \
    -e "AddressSanitizer" -e "LeakSanitizer" -e "runtime error:" "$log"
}
