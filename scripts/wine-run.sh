#!/usr/bin/env bash
# Runs a Windows program of the build under the project's Wine harness (CTest's emulator).
# The prefix follows the program's word size, read from its PE header.
set -euo pipefail
here=$(dirname "$0")
exe=$1
machine=$(od -An -tx2 -j "$(( $(od -An -tu4 -j60 -N4 "$exe") + 4 ))" -N2 "$exe" | tr -d ' ')
case "$machine" in
  014c) export FOLHAVIDA_WINE_BITS=32 ;;
  8664) export FOLHAVIDA_WINE_BITS=64 ;;
  *) echo "wine-run: $exe is not a Windows program" >&2; exit 2 ;;
esac
source "$here/wine-env.sh"
state=$FOLHAVIDA_HARNESS/state
keepalive=$FOLHAVIDA_HARNESS/keepalive$FOLHAVIDA_WINE_BITS
# The harness is started once; later programs only check that its display and keep-alive run.
if [ ! -f "$state" ] || ! folhavida_alive "$(sed -n 's/^XVFB_PID=//p' "$state")" \
   || [ ! -f "$keepalive.ready" ] || ! folhavida_alive "$(cat "$keepalive.pid" 2>/dev/null)"; then
  "$here/harness.sh" start
fi
source "$state"
export DISPLAY=$XVFB_DISPLAY
# The program writes into a file of this run, never into a descriptor of CTest's. Wine starts
# helper processes on a program's behalf (services, COM surrogates, a program the test starts)
# that inherit its standard handles and may outlive it; holding a pipe of CTest's, such a process
# would keep a finished test "running" until its time-out. tail passes the file on as it grows and
# ends as soon as the program itself has ended, so the output still streams: a program ended at
# its time-out shows how far it came.
#
# A Wine start failure: about once in several thousand starts under load, Wine ends a program
# with a failure status before the program has written a single byte. The test programs write
# without buffering and GoogleTest's first line comes before any test, so such a run has run no
# test. That alone (a failure status and nothing at all on standard output and error) is started
# once more, and the run's own output says so; anything else stands as it is: a run that wrote
# anything, a run that passed, the second attempt.
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
program= streamer=
# Both run in the background, so that a signal to this script ends them at once.
stop() { kill $program $streamer 2>/dev/null || true; }
trap 'stop; rm -f "$output"' EXIT
trap 'exit 143' TERM INT HUP
for attempt in 1 2; do
  : >"$output"
  "$FOLHAVIDA_WINE" "$@" </dev/null >>"$output" 2>&1 &
  program=$!
  # -s: how often tail looks whether the program still runs, once nothing new is written.
  tail -c +1 -s 0.05 -f --pid="$program" "$output" &
  streamer=$!
  wait "$streamer" || true
  status=0
  wait "$program" || status=$?
  program= streamer=
  if [ "$status" = 0 ] || [ -s "$output" ] || [ "$attempt" = 2 ]; then exit "$status"; fi
  note="wine-run: Wine start failure: $exe ended with status $status before writing anything; starting it once more"
  echo "$note"
  echo "$(date -u +%FT%TZ) $note $*" >>"$FOLHAVIDA_CACHE/wine-run-repeats.log"
done
