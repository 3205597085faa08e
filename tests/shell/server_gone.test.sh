#!/usr/bin/env bash
# Hosts that vanish, in every mode: the X server dying ends the run with status 1 and one line
# saying why; the host's window destroyed ends a hosted run with status 0. Both within 1 s:
# judged with a margin for a busy machine (LIMIT_MS), and in the plain build only (under
# AddressSanitizer the times are printed).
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
  if needs_host "$mode"; then close_host; fi  # its helper went with the server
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

exit $FAIL
