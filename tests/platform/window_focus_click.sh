#!/usr/bin/env bash
# The click that gives the program's window the focus acts: with another window focused, one
# click on the login panel's Enter starts the login, as it would in any desktop game, without a
# second click. The desktop has no window manager, so the click-to-focus manager's part (the
# focus handed to the window, the press right behind it) is played by x_events.py.
#
# usage: window_focus_click.sh VELM STANDIN ASSETS OUTDIR
# Exit 77 (skipped) when Xvfb, xdotool or python3 is missing. The game's log lands in OUTDIR.
set -u
velm=$1 standin=$2 assets=$3 out=$4
NAME=window_focus_click
source "$(dirname "$0")/window_common.sh"

start_display
start_standin --nickname Walker
start_velm
await logged "update check:" || fail "the login form did not come up"
note "login form"

# Guest, with the window focused: the server panel with Enter.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 512 365 click 1
sleep 1

# Another window takes the focus; one click on Enter brings the game's window back and acts.
xdotool mousemove --window "$window" 512 480
x_events focusclick "$window" || fail "could not click through the focus"
await logged "begin anonymous login" || fail "the click that focused the window did not press Enter"
close_window
echo "window_focus_click: passed"
