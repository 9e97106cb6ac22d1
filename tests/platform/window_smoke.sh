#!/usr/bin/env bash
# The program in a real window on a virtual X display, driven as a player with a mouse and a
# keyboard would: the window is resized to a shape other than the design's (x and y stretched
# differently), the account name and password are typed into the login form's fields, Login
# and Enter are clicked, and the window's close button ends the program cleanly.
#
# usage: window_smoke.sh VELM STANDIN ASSETS OUTDIR
# Exit 77 (skipped) when Xvfb or xdotool is missing. The last frame lands in OUTDIR as
# window_smoke.png, the game's log as velm.log.
set -u
velm=$1 standin=$2 assets=$3 out=$4
NAME=window_smoke
source "$(dirname "$0")/window_common.sh"

start_display
start_standin --nickname Walker --account walker1:secret9
start_velm --screenshot "$out/window_smoke.png"
# The login form comes after the studio logo, with the update check.
await logged "update check:" || fail "the login form did not come up"
note "login form"

# 900 x 420 for the 1024 x 614 design: every design point is scaled by 0.879 and 0.684.
xdotool windowsize --sync "$window" 900 420
size() { xdotool getwindowgeometry "$window" | grep -q "Geometry: 900x420"; }
within 20 size || fail "the window was not resized"
note "resized"
sleep 0.5  # the resize reaches the game with its next frame
# A click at design point (x, y), origin top left. The pauses leave the game a few frames: text
# entry opens with the frame that takes the click.
at() {
  xdotool mousemove --window "$window" "$(($1 * 900 / 1024))" "$(($2 * 420 / 614))" click 1
  sleep 1
}
# Return ends each field's input.
at 562 211
xdotool type --delay 30 "walker1"  # to the focused window, as typed keys go
xdotool key Return
sleep 1
at 562 279
xdotool type --delay 30 "secret9"
xdotool key Return
sleep 1
at 352 365  # Login
# Enter, once the server panel has replaced the form (nothing lies there on the form).
entered() { at 512 480; within 1 logged "begin login with [walker1]."; }
within 60 entered || fail "the typed account did not log in"
note "logging in"
await logged "game server connect success" || fail "the game server was not reached"
sleep 2

# The close button: the window system asks the window to close.
close_window
test -s "$out/window_smoke.png" || fail "no screenshot of the last frame"
echo "window_smoke: passed"
