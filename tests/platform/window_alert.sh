#!/usr/bin/env bash
# The platform alert never strands the player: velm_script plays window_alert.run in a real window
# on a virtual X display under a window manager (openbox), where a pack pressed with xdotool in a
# store that allows no payments raises the alert, which holds the game while it stands. A click
# on the game's window leaves the alert above the window with the keyboard focus; a real Escape
# given to the game's window and a press on the shop's close button meanwhile act on nothing once
# the alert's OK, clicked by xdotool, has closed it. A second alert closes by Return after a click
# on the game's window. Then the game draws and takes clicks again. The run checks the game's
# side: no quit question, the shop still open, nothing sent.
#
# usage: window_alert.sh VELM STANDIN ASSETS OUTDIR VELM_SCRIPT
# Exit 77 (skipped) when Xvfb, xdotool, python3 or openbox is missing. The run's pictures and the
# game's log land in OUTDIR/run.
set -u
velm=$1 standin=$2 assets=$3 out=$4 velm_script=$5
NAME=window_alert
source "$(dirname "$0")/window_common.sh"

start_display
start_window_manager
start_script "$here/window_alert.run" "$out/run"

alert_py() { python3 "$here/window_alert.py" "$@"; }
# Waits for the run to reach outside step $1 and sets x and y to its target's window pixels.
reach() {
  local line
  await_output "velm_script: outside $1 window " || {
    kill -0 "$velm_pid" 2>/dev/null || fail "the run ended before outside step $1 (its output says why)"
    fail "the run did not reach outside step $1"
  }
  line="$(grep "velm_script: outside $1 window " "$program_out" | tail -1)"
  read -r x y <<<"${line##* at }"
}
# Sets alert to the alert's window once the X server shows it, and ok_x, ok_y to its OK.
alert_shown() { alert="$(alert_py find Alert)"; }
await_alert() {
  await alert_shown || fail "no alert window came up ($1)"
  note "alert $alert shown ($1)"
  read -r ok_x ok_y < <(alert_py ok "$alert") || fail "no button found in the alert"
}
alert_gone() { ! alert_py shown "$alert"; }
# The pointer moved onto the alert's OK once the window manager has handled what came before;
# the alert must then be the uppermost window there and have the keyboard.
check_alert_on_top() {
  xdotool mousemove --window "$alert" "$ok_x" "$ok_y"
  await alert_py pointer "$alert" "$ok_x" "$ok_y" || fail "the pointer never reached the alert's OK"
  alert_py uppermost "$alert" || fail "a click on the game's window buried the alert ($1)"
  alert_py focus "$alert" || fail "a click on the game's window took the keyboard from the alert ($1)"
}

reach close
close_x=$x close_y=$y
touch "$out/run/close.go"

# A refused payment: the alert, and what the player does on the game meanwhile.
reach refused
xdotool mousemove --window "$window" "$x" "$y" click 1
await_alert "after the first pack"
xdotool mousemove --window "$window" 20 20 click 1
check_alert_on_top "the first click"
xdotool windowfocus --sync "$window"
xdotool key Escape
xdotool mousemove --window "$window" "$close_x" "$close_y" click 1
note "clicked the game's window, Escape and the close button under the alert"
xdotool mousemove --window "$alert" "$ok_x" "$ok_y" click 1
await alert_gone || fail "the alert did not close when its OK was clicked"
note "the alert closed by its OK"
touch "$out/run/refused.go"

# Again; the alert answers Return after a click on the game's window.
reach again
xdotool mousemove --window "$window" "$x" "$y" click 1
await_alert "after the second pack"
await alert_py focus "$alert" || fail "the alert did not get the keyboard"
xdotool mousemove --window "$window" "$close_x" "$close_y" click 1
check_alert_on_top "a click on the close button"
xdotool key Return
await alert_gone || fail "the alert did not close on Return"
note "the alert closed by Return"
touch "$out/run/again.go"

# Frames go on: the window shows the game's picture and its clicks act.
reach after
await shows_picture after_alerts || fail "the window shows no picture after the alerts"
xdotool mousemove --window "$window" "$x" "$y" click 1
touch "$out/run/after.go"

wait "$velm_pid"
status=$?
[ "$status" -eq 0 ] || fail "the run failed (status $status)"
echo "window_alert: passed"
