#!/usr/bin/env bash
# The program's window on a desktop without a window manager, as a player's desktop treats it:
# - the keyboard focus goes elsewhere and the game goes on: the login started by clicks made
#   meanwhile reaches the game server;
# - minimised (hidden) and restored, the window shows its picture again, although nothing in
#   the game changed, and a click that reached it while hidden is dropped, not acted on later;
# - uncovered after another window lay over it, it shows its picture again;
# - made larger and then smaller on the main map, the map still fills it.
#
# usage: window_lifecycle.sh VELM STANDIN ASSETS OUTDIR
# Exit 77 (skipped) when Xvfb, xdotool or python3 is missing. Pictures of the window land in
# OUTDIR (restored.png, restored_after_click.png, uncovered.png, map_smaller.png), the game's log as velm.log.
set -u
velm=$1 standin=$2 assets=$3 out=$4
NAME=window_lifecycle
# Every wait lasts as long as the game goes on (window_common.sh): a loaded machine only makes it
# slower.
waits=game
source "$(dirname "$0")/window_common.sh"
# A click at window point (x, y) of the 1024 x 614 window, made with the pointer.
at() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 1
}

start_display
start_standin --nickname Walker
start_velm
await logged "update check:" || fail "the login form did not come up"
note "login form"

# The keyboard focus comes to the window and goes to no window at all, as when the player
# turns to another program.
xdotool windowfocus --sync "$window"
x_events unfocus
at 512 365  # Guest: the server panel
sleep 1

# Minimised and restored: nothing on the screen changed meanwhile.
xdotool windowunmap --sync "$window"
sleep 1
xdotool windowmap --sync "$window"
await shows_picture restored || fail "the restored window does not show its picture (see $out/restored.png)"
note "restored"

# Once more, and with the pointer on Enter a click reaches the hidden window.
xdotool mousemove --window "$window" 10 10
xdotool mousemove --window "$window" 512 480
sleep 0.5
xdotool windowunmap --sync "$window"
x_events click "$window" 512 480
sleep 1
xdotool windowmap --sync "$window"
await shows_picture restored_after_click || fail "the restored window does not show its picture"
sleep 1
! logged "begin anonymous login" || fail "a click made while the window was hidden acted"
note "restored after a click while hidden"

# Another window lies over the top left quarter and goes.
x_events cover "$window"
await shows_picture uncovered 0 0 512 307 ||
  fail "the uncovered part of the window does not show its picture (see $out/uncovered.png)"
note "uncovered"

# Enter, with the focus still elsewhere: the game goes on and logs in.
at 512 480
await logged "begin anonymous login" || fail "Enter did not start the login"
await logged "game server connect success" ||
  fail "the game did not go on while another window had the focus"
note "logged in"

# The main map in a window made larger and then smaller: its background still reaches the left
# edge (the whole picture is lit, its left band included).
sleep 3
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 1280 800
sleep 1
xdotool windowsize --sync "$window" 900 420
await shows_picture map_smaller ||
  fail "the main map does not fill the window made smaller (see $out/map_smaller.png)"
await shows_picture map_smaller_left 0 0 140 420 ||
  fail "the main map's left edge is black in the window made smaller (see $out/map_smaller_left.png)"
close_window
echo "window_lifecycle: passed"
