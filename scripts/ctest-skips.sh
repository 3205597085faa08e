#!/usr/bin/env bash
# The tests a ctest run skipped, each with the reason it printed, so that a skip is seen in
# scripts/test.sh's summary and not taken for a pass.
#   ctest-skips.sh BUILD_DIR CTEST_OUTPUT
# CTEST_OUTPUT is what ctest printed (its closing list names the skipped tests); the reasons
# come from BUILD_DIR's Testing/Temporary/LastTest.log: GoogleTest's line after "Skipped",
# or a process test's "SKIP: ..." line. A test that passed but skipped one of its cases
# ("SKIP name: ...") is listed as skipped in part.
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[[ -f $log && -f $2 ]] || exit 0
skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$2")
awk -v skipped="$skipped" '
  BEGIN { n = split(skipped, names, "\n"); for (i = 1; i <= n; ++i) whole[names[i]] = 1 }
  /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; next_is_reason = 0; next }
  next_is_reason { reason = $0; next_is_reason = 0; next }
  /: Skipped$/ { next_is_reason = 1; next }
  /^SKIP:? / {
    r = $0; sub(/^SKIP:? /, "", r)
    if (name in whole) { if (reason == "") reason = r }
    else print "  " name " (in part): " r
    next
  }
  /^<end of output>$/ {
    if (name in whole) print "  " name ": " (reason == "" ? "(no reason printed)" : reason)
    name = ""
  }' "$log"
