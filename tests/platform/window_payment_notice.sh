#!/usr/bin/env bash
# A press acts only on what was on screen when the player made it, by the X server's time of the
# press however late the game reads it: velm_script plays window_payment_notice.run in a real
# window on a virtual X display, and xdotool clicks the payment notice's OK, which lies over the
# 6480 pack, twice 0.7 s apart while the run stands stopped (SIGSTOP) for 1 s from the moment the
# game took the first click: one payment. Then the same two clicks with every frame drawn: the
# second buys the pack. The run checks the payments in the stand-in's world.
#
# Every wait is on what the run reports or the state it reaches, for as long as it goes on
# (waits=game, window_common.sh): a loaded machine only makes it slower. The times above are the
# clicks' own, made while the run stands stopped.
#
# usage: window_payment_notice.sh VELM STANDIN ASSETS OUTDIR VELM_SCRIPT
# Exit 77 (skipped) when Xvfb, xdotool or python3 is missing. The run's pictures and the
# game's log land in OUTDIR/run.
set -u
velm=$1 standin=$2 assets=$3 out=$4 velm_script=$5
NAME=window_payment_notice
waits=game
source "$(dirname "$0")/window_common.sh"

start_display
start_script "$here/window_payment_notice.run" "$out/run"

# Stopped by a signal (T) or, under a tracer, at its stop (t).
stopped() { case "$(cut -d' ' -f3 "/proc/$velm_pid/stat" 2>/dev/null)" in T | t) return 0 ;; *) return 1 ;; esac; }
# Sleeps until $EPOCHREALTIME reads $1 (at once if it is past).
sleep_until() { sleep "$(awk -v t="$1" -v now="$EPOCHREALTIME" 'BEGIN { d = t - now; printf "%.6f", (d > 0 ? d : 0) }')"; }
# Waits for the run to reach outside step $1.
reach() {
  await_output "velm_script: outside $1 window " || {
    game_ended && fail "the run ended before outside step $1 (its output says why)"
    fail "the run did not reach outside step $1 ($why)"
  }
}
# Points the pointer at the run's target of outside step $1, once the run has reached it.
point_at() {
  local line x y
  reach "$1"
  line="$(grep "velm_script: outside $1 window " "$program_out" | tail -1)"
  read -r x y <<<"${line##* at }"
  xdotool mousemove --window "$window" "$x" "$y"
}

# Two clicks 0.7 s apart while the run is stopped, for 1 s from when it stopped.
point_at stopped
first=$EPOCHREALTIME
xdotool click 1
await stopped || fail "the run did not stop after the first click ($why)"
stop=$EPOCHREALTIME
sleep_until "$(awk -v t="$first" 'BEGIN { printf "%.6f", t + 0.7 }')"
xdotool click 1
stopped || fail "the run went on before the second click"
sleep_until "$(awk -v t="$stop" 'BEGIN { printf "%.6f", t + 1.0 }')"
kill -CONT "$velm_pid"
touch "$out/run/stopped.go"
note "clicked twice during a stop"

# The same clicks with frames drawn: the second once the run has drawn the pack for 0.7 s.
point_at ok
xdotool click 1
touch "$out/run/ok.go"
reach card
xdotool click 1
touch "$out/run/card.go"
note "clicked twice with frames drawn"

await game_ended || fail "the run did not end ($why)"
wait "$velm_pid"
status=$?
[ "$status" -eq 0 ] || fail "the run failed (status $status)"
echo "window_payment_notice: passed"
