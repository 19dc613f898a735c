#!/usr/bin/env bash
# Folhavida.exe minimised with its skin's minimise button becomes a 160 x 24 skinned bar (at the
# bottom left: no window manager runs on the test display). Its points are clicked the way a
# person's mouse clicks them: X events from xdotool on the harness's display (clicks sent from a
# Windows program did not show every fault of the bar). After each click the program must still
# run, no other window of it may show (a menu, the message that the updater cannot start), and the
# click must have done what the bar's own frame does:
#   _          restores the window
#   □          nothing: the main window has no maximise box, so the button is disabled
#   the title  nothing on a click, a restore on a double click, a move on a drag
#   X          closes the window, and the program ends
# The program runs from a folder of its own without update.exe, so that a click that reached
# "Procurar Atualizações" would show its message rather than end the program. A name is typed into
# the first field first: what such a click would have lost.
#   check_minimised_bar.sh <wine-run.sh> <Folhavida.exe>
set -euo pipefail
wine_run=$1 program=$2
harness=$(dirname "$wine_run")/harness.sh
typed=Maria

work=$(mktemp -d)
runner=
cleanup() {
  if [ -n "$runner" ] && kill -0 "$runner" 2>/dev/null; then kill "$runner" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "(process ${pid:-?}, main window ${window:-?} at ${X:-?},${Y:-?}, ${WIDTH:-?}x${HEIGHT:-?})" >&2
  if [ -n "${display:-}" ]; then
    local shot=${TMPDIR:-/tmp}/minimised-bar-failure.png
    import -display "$display" -window root "$shot" && echo "the screen then: $shot" >&2
  fi
  exit 1
}

# wait_for <what> <command...>: polls the command for up to 20 s.
wait_for() {
  local what=$1
  shift
  local end=$((SECONDS + 20))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "gave up waiting for $what"
    sleep 0.05
  done
}

cp "$program" "$work/Folhavida.exe"
bash "$wine_run" "$work/Folhavida.exe" >"$work/log" 2>&1 &
runner=$!
running() { kill -0 "$runner" 2>/dev/null; }
display_known() { display=$(bash "$harness" env 2>/dev/null); }
wait_for "the harness's display" display_known
x() { DISPLAY=$display "$@"; }

# The program's Wine process: the X windows it makes carry its process id. It is the runner's child
# that shows the program's path as its command (the runner's subshells show the runner's).
wine_pid() { pid=$(pgrep -P "$runner" -f "^$work/Folhavida\.exe" | head -n 1) && [ -n "$pid" ]; }
wait_for "Folhavida's process" wine_pid
# Its visible windows, and the main one among them (its X window may be made anew as the program
# starts: it is looked up each time). The process is told by the windows' _NET_WM_PID: xdotool's
# own --pid does not hold together with its other conditions.
own() {
  local w
  while read -r w; do
    [ "$(x xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/^.* = //p')" = "$pid" ] && echo "$w"
  done
  return 0
}
# xdotool's search ends with an X error, and finds nothing, when a window it looks at goes meanwhile
# (the program makes and destroys windows as it runs): such a search is made again.
search() {
  local found errors tries=0
  while [ $((tries += 1)) -le 50 ]; do
    errors=$(mktemp)
    found=$(x xdotool search "$@" 2>"$errors") || true
    if ! grep -q 'X Error' "$errors"; then
      rm -f "$errors"
      break
    fi
    rm -f "$errors"
  done
  [ -z "$found" ] || echo "$found"
}
visible_windows() { search --onlyvisible --classname '^folhavida\.exe$' | own; }
main_found() {
  window=$(search --onlyvisible --name '^Folhavida 3\.0 - ' | own | head -n 1)
  [ -n "$window" ]
}
# X, Y, WIDTH and HEIGHT of the main window on the screen (xwininfo's: xdotool's position of a
# window inside Wine's desktop window counts the desktop's offset twice).
geometry() {
  main_found || return 1
  local info
  info=$(x xwininfo -id "$window" 2>/dev/null) || return 1
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
minimised() { geometry && [ "${WIDTH}x$HEIGHT" = 160x24 ]; }
# Shown in its skinned frame: the client area (506 x 431) with the skin's borders (4 + 4 wide, a
# 31-high caption and a 5-high bottom) and menu strip (19 high).
normal_size=514x486
restored() { geometry && [ "${WIDTH}x$HEIGHT" = "$normal_size" ]; }
wait_for "the main window in its skinned frame" restored

# A left click at a point of the window (window coordinates; a negative x counts from its right
# edge); a double click with repeat 2.
click() {
  local at_x=$1 at_y=$2 repeat=${3:-1}
  geometry
  [ "$at_x" -ge 0 ] || at_x=$((WIDTH + at_x))
  x xdotool mousemove --sync $((X + at_x)) $((Y + at_y)) click --repeat "$repeat" --delay 100 1
}

# The name field, at the top of the first tab.
click 186 121
x xdotool type --delay 20 "$typed"

alone() { [ "$(visible_windows)" = "$window" ]; }
check_running() {
  running || fail "$1: Folhavida ended"
  alone || fail "$1: a window appeared: $(visible_windows | tr '\n' ' ')"
}

minimise() {
  restored || fail "$1: the window is not shown normally before minimising"
  click -70 15
  wait_for "$1: the minimised bar" minimised
}


# The bar's points (bar coordinates), from the left: left of the icon, the title's text, above
# and below it, above □, and □ itself (_ restores, X closes: they come below). A click on any
# of them leaves the bar where it was. Then _ must restore the window: its click is handled only
# after the first, so a menu the first had opened would take it, and the window would stay
# minimised.
for case in "left end:2:12" "title text:45:12" "top row:60:1" "bottom row:60:23" "above □:-43:2" "□:-43:15"; do
  IFS=: read -r name at_x at_y <<<"$case"
  minimise "$name"
  before="$X,$Y"
  click "$at_x" "$at_y"
  check_running "$name"
  minimised || fail "$name: the bar became ${WIDTH}x$HEIGHT"
  [ "$X,$Y" = "$before" ] || fail "$name: the bar moved from $before to $X,$Y"
  click -70 15
  wait_for "$name, then _: the restored window" restored
  check_running "$name"
  echo "ok: $name"
done

minimise "_"
click -70 15
wait_for "_: the restored window" restored
check_running "_"
echo "ok: _ restores"

minimise "double click"
click 45 12 2
wait_for "double click on the title: the restored window" restored
check_running "double click"
echo "ok: a double click on the title restores"

minimise "drag"
from_x=$X from_y=$Y
x xdotool mousemove --sync $((from_x + 45)) $((from_y + 12)) mousedown 1
x xdotool mousemove --sync $((from_x + 245)) $((from_y - 288))
x xdotool mouseup 1
moved() { geometry && [ "$X,$Y" != "$from_x,$from_y" ]; }
wait_for "the dragged bar to move" moved
minimised || fail "drag: the bar became ${WIDTH}x$HEIGHT"
# Wine's move loop on this display has been seen to carry the bar twice as far: only the direction
# is checked.
[ "$X" -gt "$from_x" ] && [ "$Y" -lt "$from_y" ] || fail "drag: the bar went from $from_x,$from_y to $X,$Y"
check_running "drag"
click -70 15
wait_for "drag, then _: the restored window" restored
echo "ok: a drag on the title moves the bar"

minimise "X"
click -15 15
wait_for "X: Folhavida to end" eval '! running'
status=0
wait "$runner" || status=$?
runner=
[ "$status" = 0 ] || { cat "$work/log"; fail "X: Folhavida ended with status $status"; }
echo "ok: X closes the window and the program ends"
