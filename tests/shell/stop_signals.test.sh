#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end every run mode through the orderly shutdown (the
# configuration dialog as Cancel, writing nothing), and the process then ends as killed by
# that signal, which is what its parent sees (the shell's 128 + the signal's number; a run
# that exits by itself never uses those statuses); SIGPIPE is ignored. The time each exit
# took is printed.
BIN=$1
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/vanish_session.sh"
new_server

# --- signals: SIGPIPE is ignored, the stop signals end it in order ----------------------
settings=$XDG_CONFIG_HOME/marwick3d/settings
for c in saver:TERM saver:HUP test:INT test:HUP preview:TERM preview:HUP window-id:HUP \
         root:HUP config:TERM config:INT config:HUP; do
  mode=${c%%:*} sig=${c##*:}
  if needs_host "$mode"; then open_host || { bad "$mode: no host window"; continue; }; fi
  run_mode "$mode"
  if ! mode_ready "$mode"; then bad "$mode: did not start: $(head -3 "$WORK/case.err")"; continue; fi
  kill -PIPE "$SAVER_PID"
  if still_running "$SAVER_PID" 1; then ok "$mode: SIGPIPE is ignored"; else bad "$mode: SIGPIPE ended it"; fi
  before=$(cksum <"$settings")
  t0=$(now_ms)
  kill -"$sig" "$SAVER_PID"
  timed_end "$mode: SIG$sig ends it in order, as killed by SIG$sig" "$t0" \
    $((128 + $(kill -l "$sig"))) 0
  if [[ $mode == config ]]; then
    # The dialog ends as Cancel: nothing is written.
    [[ $(cksum <"$settings") == "$before" ]] && ok "config: SIG$sig wrote nothing" ||
      bad "config: SIG$sig changed the settings"
  fi
  needs_host "$mode" && close_host
done

exit $FAIL
