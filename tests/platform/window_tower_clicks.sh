#!/usr/bin/env bash
# Presses carry the time the player made them, told by the X server, however late the game
# reads them: velm_script plays window_tower_clicks.run in a real window on a virtual X display
# and, at the tower's Enter, xdotool makes a triple click and then a five-fold click, 150 ms
# apart, while the run stands stopped (SIGSTOP) from the moment the game took the first click
# until 0.6 s after the last. Read together after the stop, the later clicks were all made before
# any frame showed the map the first one opened (the fifth 0.6 s after the first, later than a
# double click), and the run checks they walked the figure nowhere. A last single click on the
# map walks it into a fight.
#
# usage: window_tower_clicks.sh VELM STANDIN ASSETS OUTDIR VELM_SCRIPT
# Exit 77 (skipped) when Xvfb, xdotool or python3 is missing. The run's pictures and the
# game's log land in OUTDIR/run.
set -u
velm=$1 standin=$2 assets=$3 out=$4 velm_script=$5
NAME=window_tower_clicks
source "$(dirname "$0")/window_common.sh"

start_display
start_script "$here/window_tower_clicks.run" "$out/run"

# Clicks $2 times on the run's target at outside step $1, 150 ms apart, while the run stops
# itself after taking the first and stays stopped until 0.6 s after the last; then tells the
# run to go on.
clicks() {
  local step=$1 times=$2 line x y
  await_output "velm_script: outside $step window " || {
    kill -0 "$velm_pid" 2>/dev/null || fail "the run ended before outside step $step (its output says why)"
    fail "the run did not reach outside step $step"
  }
  line="$(grep "velm_script: outside $step window " "$program_out" | tail -1)"
  read -r x y <<<"${line##* at }"
  xdotool mousemove --window "$window" "$x" "$y"
  # 150 ms apart: the fifth 0.6 s after the first, the press that acted, later than a double
  # click (0.5 s); all made before the game, stopped, could show what the first opened.
  xdotool click --repeat "$times" --delay 150 1 &
  local clicking=$!
  if [ "$times" -gt 1 ]; then
    await stopped || fail "the run did not stop after the first click of step $step"
    wait "$clicking"
    sleep 0.6
    kill -CONT "$velm_pid"
  else
    wait "$clicking"
  fi
  touch "$out/run/$step.go"
  note "clicked $times at step $step"
}
# Stopped by a signal (T) or, under a tracer, at its stop (t).
stopped() { case "$(cut -d' ' -f3 "/proc/$velm_pid/stat" 2>/dev/null)" in T | t) return 0 ;; *) return 1 ;; esac; }

clicks triple 3
clicks five 5
clicks walk 1
wait "$velm_pid"
status=$?
[ "$status" -eq 0 ] || fail "the run failed (status $status)"
echo "window_tower_clicks: passed"
