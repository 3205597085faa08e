#!/usr/bin/env bash
# Debian's real XScreenSaver daemon runs the hack. A user made for the test (XScreenSaver
# refuses to run as root) has a ~/.xscreensaver with a comment, other settings and another
# hack; `marwick3d --install-xscreensaver` adds ours while the daemon runs. On
# `xscreensaver-command -activate` the daemon notices the changed file and starts our process
# with -root, the screen shows the garden (sky and grass colours), the host's log gets no
# page of sound-library lines; `-cycle` stops our process with SIGTERM and starts it again,
# and the daemon (verbose) does not log that end as abnormal; on `-deactivate` the process is
# gone within 2 s with nothing of ours left running. The entry carries the name the user is
# told to look for. Uninstall gives the user's file back as it was.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
for tool in xscreensaver xscreensaver-command import convert compare; do
  command -v $tool >/dev/null || skip "$tool is not installed (scripts/packages.txt lists it)"
done
[[ -x /usr/libexec/xscreensaver/xscreensaver-gl-visual ]] ||
  skip "xscreensaver-gl is not installed (scripts/packages.txt lists it)"
start_xvfb 1024x768x24

# The user the daemon runs as: a new one when we are root, else ourselves.
TEST_USER=
USER_ID=
HOME_DIR=$(mktemp -d /tmp/marwick-xss-home.XXXXXX)
chmod 755 "$HOME_DIR"
DAEMON_PID=
daemon_cleanup() {
  if [[ -n $DAEMON_PID && -n ${DISPLAY:-} ]]; then
    as_user xscreensaver-command -exit >/dev/null 2>&1
    ended "$DAEMON_PID" 30 || kill -9 "$DAEMON_PID" 2>/dev/null
  fi
  if [[ -n $TEST_USER ]]; then
    local p i
    for i in $(seq 50); do  # the daemon's helpers may still be on their way out
      p=$(user_processes)
      [[ -z $p ]] && break
      kill -9 $p 2>/dev/null
      sleep 0.1
    done
    userdel "$TEST_USER" 2>/dev/null || echo "note: could not remove the test user $TEST_USER"
  fi
  rm -rf "$HOME_DIR"
  cleanup
}
trap daemon_cleanup EXIT

# The processes of the daemon's user ($1: only those whose command line starts so), read
# from /proc (a fresh machine has no procps).
user_processes() {
  local d cmd
  for d in /proc/[0-9]*; do
    [[ $(stat -c %u "$d" 2>/dev/null) == "$USER_ID" ]] || continue
    cmd=$(tr '\0' ' ' <"$d/cmdline" 2>/dev/null)
    [[ -z ${1:-} || $cmd == "$1"* ]] && echo "${d#/proc/}"
  done
}

if [[ $(id -u) -eq 0 ]]; then
  command -v useradd >/dev/null && command -v runuser >/dev/null ||
    skip "XScreenSaver refuses root and there is no useradd/runuser to make a user for it"
  TEST_USER=mxss$$
  useradd --system --no-create-home --home-dir "$HOME_DIR" --shell /bin/sh "$TEST_USER" \
    2>"$WORK/useradd.log" ||
    { TEST_USER=; skip "XScreenSaver refuses root and no user could be made: $(head -1 "$WORK/useradd.log")"; }
  chown "$TEST_USER" "$HOME_DIR"
  # Where / itself is private to root (a chroot made in a mktemp folder), no other user can
  # run anything, and XScreenSaver cannot run at all.
  runuser -u "$TEST_USER" -- /bin/true 2>/dev/null ||
    skip "no user but root can run programs here (/ is $(stat -c %A /)); XScreenSaver refuses root"
  as_user() {
    runuser -u "$TEST_USER" -- env -i HOME="$HOME_DIR" USER="$TEST_USER" LOGNAME="$TEST_USER" \
      PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LIBGL_ALWAYS_SOFTWARE=1 \
      ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
      LSAN_OPTIONS="${LSAN_OPTIONS:-}" "$@"
  }
  user=$TEST_USER
  USER_ID=$(id -u "$TEST_USER")
else
  as_user() { env HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" "$@"; }
  user=$(id -un)
  USER_ID=$(id -u)
fi

# The hack as an installed copy the user can reach (the build folder may be private).
mkdir -p "$HOME_DIR/bin"
cp "$BIN" "$HOME_DIR/bin/marwick3d"
chmod 755 "$HOME_DIR/bin" "$HOME_DIR/bin/marwick3d"
HACK=$HOME_DIR/bin/marwick3d

cat >"$HOME_DIR/.xscreensaver" <<'EOF'
# XScreenSaver Preferences File
! the user's own note, which must survive
timeout:	0:30:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	1

programs:								      \
				xscreensaver-test-decoy -root			    \n
pointerHysteresis:	10
EOF
[[ -n $TEST_USER ]] && chown "$TEST_USER" "$HOME_DIR/.xscreensaver"
original=$(cat "$HOME_DIR/.xscreensaver")

as_user xscreensaver --no-splash --verbose >"$WORK/daemon.log" 2>&1 &
DAEMON_PID=$!
for _ in $(seq 300); do
  as_user xscreensaver-command -time >/dev/null 2>&1 && break
  kill -0 "$DAEMON_PID" 2>/dev/null || break
  sleep 0.1
done
as_user xscreensaver-command -time >/dev/null 2>&1 ||
  { bad "the XScreenSaver daemon did not come up: $(tail -3 "$WORK/daemon.log")"; exit 1; }
ok "XScreenSaver runs as $user on $DISPLAY"

# Install while the daemon runs; a second install changes nothing.
out=$(as_user "$HACK" --install-xscreensaver 2>&1); code=$?
installed=$(cat "$HOME_DIR/.xscreensaver")
entries=$(grep -c "GL:.*$HACK -root" "$HOME_DIR/.xscreensaver")
if [[ $code -eq 0 && $entries -eq 1 && "$(cat "$HOME_DIR/.xscreensaver.bak")" == "$original" ]] &&
   grep -q "^! the user's own note" "$HOME_DIR/.xscreensaver" &&
   diff <(echo "$original") <(echo "$installed") | grep -q '^> .*marwick3d -root'; then
  ok "--install-xscreensaver adds one GL entry, keeps the rest and a backup ($out)"
else bad "--install-xscreensaver: exit $code, $entries entries, output: $out"; fi
# XScreenSaver's settings show an entry by its quoted name, else by its program's file name.
grep -q "GL:.*\"Marwick 3D Garden Clock\" $HACK -root" "$HOME_DIR/.xscreensaver" &&
  ok "the entry is named \"Marwick 3D Garden Clock\"" ||
  bad "the entry has no name: $(grep "$HACK" "$HOME_DIR/.xscreensaver")"
as_user "$HACK" --install-xscreensaver >/dev/null 2>&1
[[ "$(cat "$HOME_DIR/.xscreensaver")" == "$installed" ]] && ok "a second install changes nothing" ||
  bad "a second install changed the file"

# A fixed afternoon, so that the colours below hold at any hour of the test run.
sed -i "s|$HACK -root|$HACK -root --at \"2009-03-05 13:30:00\"|" "$HOME_DIR/.xscreensaver"

as_user xscreensaver-command -activate >>"$WORK/daemon.log" 2>&1
hack=
for _ in $(seq 300); do
  hack=$(user_processes "$HACK " | head -1)
  [[ -n $hack ]] && break
  sleep 0.1
done
if [[ -n $hack ]] && tr '\0' ' ' </proc/"$hack"/cmdline | grep -q -- " -root"; then
  ok "-activate starts our hack: $(tr '\0' ' ' </proc/"$hack"/cmdline)"
else bad "-activate started no marwick3d -root: $(tail -5 "$WORK/daemon.log")"; exit 1; fi

# The garden: some cells of the screen are sky blue, some grass green, and the picture moves
# from one second to the next (the loading screen, a still garden, does not), over the first
# pictures after loading (a camera may look at the lawn alone for a while).
colours() {  # colours PNG -> "R G B" of an 8 x 8 grid of averaged cells
  convert "$1" -scale 8x8! -depth 8 txt:- |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
    awk '{print int($1), int($2), int($3)}'
}
sky=0; grass=0; bright=0; moving=0
for i in $(seq 40); do
  sleep 1
  import -window root "$WORK/screen-$i.png" 2>/dev/null || continue
  shot=$WORK/screen-$i.png
  [[ -f $WORK/screen-$((i - 1)).png ]] || continue
  changed=$(compare -metric AE -fuzz 5% "$shot" "$WORK/screen-$((i - 1)).png" null: 2>&1 | cut -d' ' -f1)
  (( ${changed%.*} > 1024 * 768 / 50 )) || continue  # still loading, or a still picture
  moving=1
  while read -r r g b; do
    (( r + g + b > 120 )) && bright=1
    (( b > r + 25 && b > g )) && sky=1
    (( g > r + 10 && g > b + 10 )) && grass=1
  done < <(colours "$shot")
  (( sky && grass )) && break
done
cp "$shot" "$(dirname "$BIN")/../test-output/xscreensaver-daemon.png" 2>/dev/null
if (( bright && sky && grass && moving )); then ok "the screen shows the garden moving: sky and grass colours"
else bad "the screen is not the moving garden (bright=$bright sky=$sky grass=$grass moving=$moving)"; fi

# -cycle: the daemon stops our process with SIGTERM and starts the next one (ours again). An
# end on SIGTERM is one the daemon expects: it logs no "exited abnormally" for it.
running() { [[ -e /proc/$1 && $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) != Z ]]; }
as_user xscreensaver-command -cycle >>"$WORK/daemon.log" 2>&1
for _ in $(seq 300); do running "$hack" || break; sleep 0.1; done
next=
for _ in $(seq 300); do
  next=$(user_processes "$HACK " | grep -vx "$hack" | head -1)
  [[ -n $next ]] && break
  sleep 0.1
done
# The daemon logs how a child ended when it reaps it: wait until it has.
for _ in $(seq 300); do [[ -e /proc/$hack ]] || break; sleep 0.1; done
if running "$hack"; then bad "-cycle: our first process still runs"
elif grep -q "pid $hack .*abnormally" "$WORK/daemon.log"; then
  bad "-cycle: the daemon logs our SIGTERM end as abnormal: $(grep "pid $hack " "$WORK/daemon.log" | tail -1)"
else ok "-cycle: our process ends on SIGTERM as the daemon expects${next:+, and the next one runs}"; fi
[[ -n $next ]] && hack=$next

# Ended means exited: a zombie is gone too (reaping it is the daemon's business). The hack
# must be gone within 2 s; a sanitizer build (instrumented, and scanning for leaks at exit)
# may take much longer on a busy machine, so there only its ending within 30 s is checked
# and its time reported.
limit=2000
sanitized && limit=30000
start=$(date +%s%N)
as_user xscreensaver-command -deactivate >>"$WORK/daemon.log" 2>&1
gone=
for _ in $(seq 600); do
  running "$hack" || { gone=$(( ($(date +%s%N) - start) / 1000000 )); break; }
  sleep 0.05
done
if [[ -z $gone ]]; then bad "-deactivate: our process is still running after 30 s"
elif (( gone <= limit )); then ok "-deactivate: our process is gone after $gone ms"
else bad "-deactivate: our process took $gone ms to end"; fi
left=
for p in $(user_processes "$HACK "); do running "$p" && left+=" $p"; done
[[ -z $left ]] && ok "nothing of ours is left running" || bad "left running: $left"

# The host's log: no sound-library probing, at most one line of our own per start (the
# daemon's own verbose lines name our program too, and are not ours).
noise=$(grep -v '^xscreensaver' "$WORK/daemon.log" | grep -ciE 'ALSOFT|ALSA lib|jack|pulse')
ours=$(grep -c '^marwick3d' "$WORK/daemon.log")
if (( noise == 0 && ours <= 2 )); then ok "the host's log stays quiet ($ours line of ours)"
else bad "the host's log got $noise sound-library lines and $ours of ours: $(head -5 "$WORK/daemon.log")"; fi

# Out again: the user's file as it was before.
sed -i "s| --at \"2009-03-05 13:30:00\"||" "$HOME_DIR/.xscreensaver"
out=$(as_user "$HACK" --uninstall-xscreensaver 2>&1); code=$?
if [[ $code -eq 0 && "$(cat "$HOME_DIR/.xscreensaver")" == "$original" ]]; then
  ok "--uninstall-xscreensaver gives the file back as it was"
else bad "--uninstall-xscreensaver: exit $code, $out; diff: $(diff <(echo "$original") "$HOME_DIR/.xscreensaver")"; fi
exit $FAIL
