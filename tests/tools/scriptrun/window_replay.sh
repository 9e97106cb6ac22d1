#!/usr/bin/env bash
# velm_script's replay window on a desktop without a window manager, taken as the game's own
# window is (tests/platform/window_lifecycle.sh), on a screen that stands still:
# - minimised (hidden) for longer than the replay's next step, the replay waits with the game,
#   and goes on once the window is restored;
# - minimised and restored, or uncovered after another window lay over it, the window shows
#   its picture again although nothing in the game changed;
# - closed, it ends the replay, which says so.
#
# usage: window_replay.sh VELM_SCRIPT STILL_SCREEN_SCRIPT OUTDIR
# The replay is STILL_SCREEN_SCRIPT (a script that opens a screen and leaves it standing), then
# a picture of it (still.png), 10 s of idling, another picture (later.png) and a long idle.
# Exit 77 (skipped) when Xvfb, xdotool or python3 is missing. Pictures of the window land in
# OUTDIR (restored.png, uncovered.png), the replay's own under OUTDIR/replay.
set -u
replayer=$1 still=$2 out=$3
NAME=window_replay
source "$(dirname "$0")/../../platform/window_common.sh"
program_out="$work/replay.out"
game_log="$out/replay/velm.log"

start_display
{ cat "$still"; printf 'shot still\nidle 10\nshot later\nidle 600\n'; } >"$work/replay.run"
rm -f "$out/replay/still.png" "$out/replay/later.png"
"$replayer" --window --out "$out/replay" "$work/replay.run" >"$program_out" 2>&1 &
replay_pid=$!
velm_pid=$replay_pid  # what the shared waits watch
pids+=("$replay_pid")
await_window velm_script

# Once the replay's own picture says the screen is there, minimised for longer than the 10 s of
# idling that follow it: the replay neither goes on nor fails, and goes on when restored.
await test -s "$out/replay/still.png" || fail "the screen did not come up"
xdotool windowunmap --sync "$window"
sleep 12
kill -0 "$replay_pid" 2>/dev/null || fail "the replay ended while its window was minimised"
[ ! -e "$out/replay/later.png" ] || fail "the replay went on while its window was minimised"
xdotool windowmap --sync "$window"
await test -s "$out/replay/later.png" || fail "the replay did not go on after the window was restored"

# The replay idles on its last step now, drawing nothing of its own accord.
xdotool windowunmap --sync "$window"
sleep 1
xdotool windowmap --sync "$window"
await shows_picture restored || fail "the restored window does not show its picture (see $out/restored.png)"
# Another window lies over the top left quarter and goes.
x_events cover "$window"
await shows_picture uncovered 0 0 512 307 ||
  fail "the uncovered part of the window does not show its picture (see $out/uncovered.png)"

python3 "$here/wm_close.py" "$window" || fail "could not ask the window to close"
within 60 bash -c "! kill -0 $replay_pid 2>/dev/null" || fail "the replay did not end when its window was closed"
wait "$replay_pid"
status=$?
[ "$status" -eq 1 ] || fail "the replay ended with status $status, not 1"
grep -q "the window was closed" "$program_out" || fail "the replay did not say that its window was closed"
echo "window_replay: passed"
