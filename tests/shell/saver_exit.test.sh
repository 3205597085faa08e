#!/usr/bin/env bash
# /s under Xvfb: a key, a click or (with ExitOnMouseMove) the 31st mouse move ends it with
# exit status 0 and no window left; Alt alone, the wheel and 30 moves do not.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1024x24

run_case() {  # run_case NAME EXIT_ON_MOVE WANT_END ACTIONS...
  local name=$1 onMove=$2 wantEnd=$3; shift 3
  write_settings "$onMove"
  start_saver /s
  if ! wait_for_window || ! wait_for_input; then
    bad "$name: no saver window taking input"; stop_saver; return
  fi
  "$@"
  if [[ $wantEnd == yes ]]; then
    if ended "$SAVER_PID"; then
      [[ $EXIT_CODE -eq 0 ]] || bad "$name: exit status $EXIT_CODE"
      [[ $(window_count) -eq 0 ]] && ok "$name" || bad "$name: a window is left"
    else
      bad "$name: still running"; stop_saver
    fi
  else
    if still_running "$SAVER_PID" 1; then ok "$name"; else bad "$name: it ended"; fi
    stop_saver
  fi
}

moves() {  # moves N: N pointer moves to distinct positions
  local i
  for i in $(seq "$1"); do xdotool mousemove $(( 100 + i * 7 )) $(( 100 + i * 3 )); done
}
# The first move after mapping only puts the pointer where the tests want it to start.
key() { xdotool key "$1"; }
click() { xdotool click "$1"; }

run_case "a key ends it" 0 yes key a
run_case "a click ends it" 0 yes click 1
run_case "a right click ends it" 0 yes click 3
run_case "Alt alone does not end it" 0 no key alt
run_case "the wheel does not end it" 0 no click 4
run_case "moves do not end it with ExitOnMouseMove off" 0 no moves 40
run_case "30 moves are tolerated with ExitOnMouseMove on" 1 no moves 30
run_case "the 31st move ends it with ExitOnMouseMove on" 1 yes moves 31
exit $FAIL
