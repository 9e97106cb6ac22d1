#!/usr/bin/env bash
# The program in a real window on a virtual X display, driven as a player with a mouse and a
# keyboard would: the window is resized to a shape other than the design's (x and y stretched
# differently), the account name and password are typed into the login form's fields, Login
# and Enter are clicked, and the window's close button ends the program cleanly.
#
# Every step waits on what the game shows or reports, never on a guessed time, each for as long
# as the game goes on (waits=game, window_common.sh): a loaded machine only makes it slower.
#
# usage: window_smoke.sh VELM STANDIN ASSETS OUTDIR
# Exit 77 (skipped) when Xvfb or xdotool is missing. The last frame lands in OUTDIR as
# window_smoke.png, the game's log as velm.log.
set -u
velm=$1 standin=$2 assets=$3 out=$4
NAME=window_smoke
waits=game
source "$(dirname "$0")/window_common.sh"

start_display
start_standin --nickname Walker --account walker1:secret9
start_velm --screenshot "$out/window_smoke.png"
# The login form comes after the studio logo, with the update check.
await printed "velm: login form drawn" || fail "the login form was not drawn ($why)"
note "login form"

# 900 x 420 for the 1024 x 614 design: every design point is scaled by 0.879 and 0.684. Input
# the game reads after the resize is measured against the new size (WindowSurface::pollEvents),
# and X delivers it in order: the clicks below need no wait for the game to take the resize.
xdotool windowsize --sync "$window" 900 420
size() { xdotool getwindowgeometry "$window" | grep -q "Geometry: 900x420"; }
await size || fail "the window was not resized ($why)"
note "resized"
# A click at design point (x, y), origin top left.
at() { xdotool mousemove --window "$window" "$(($1 * 900 / 1024))" "$(($2 * 420 / 614))" click 1; }
# Typed text reaches a field only once the game has taken the click on it (SDL drops the text of
# keys it reads before): the field's blinking caret, in a frame shown, says so. Return ends
# the field's input; keys and clicks reach the game in the order they were made.
type_into() {
  at "$1" "$2"
  await_caret 340 "$3" 310 40 || fail "the field at design point $1,$2 did not take the click ($why)"
  xdotool type --delay 30 "$4"
  xdotool key Return
}
type_into 562 211 125 "walker1"
type_into 562 279 172 "secret9"
note "account typed"
# Login; the server panel replaces the form once the login server has answered, with Enter where
# the form shows nothing (a press acts on what was shown when it was made: it waits for Enter).
keep_picture enter 400 310 100 30 || fail "the window could not be read ($why)"
at 352 365
await_changed enter 400 310 100 30 || fail "the server panel did not come up ($why)"
at 512 480
await logged "begin login with [walker1]." || fail "the typed account did not log in ($why)"
note "logging in"
await logged "game server connect success" || fail "the game server was not reached ($why)"

# The close button: the window system asks the window to close.
close_window
test -s "$out/window_smoke.png" || fail "no screenshot of the last frame"
echo "window_smoke: passed"
