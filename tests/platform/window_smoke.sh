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
here="$(cd "$(dirname "$0")" && pwd)"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "window_smoke: $tool is not installed: skipped"; exit 77; }
done
mkdir -p "$out"
work="$(mktemp -d)"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window_smoke: $*"
  echo "--- velm output"; cat "$work/velm.out" 2>/dev/null
  echo "--- velm.log"; cat "$work/data/velm.log" 2>/dev/null
  exit 1
}
# Waits up to $1 seconds for the command that follows to succeed.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
logged() { grep -qF "$1" "$work/data/velm.log" 2>/dev/null; }

# A display of its own: Xvfb picks a free number and writes it to the descriptor.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 -u "$fd" display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"

"$standin" --login-port 0 --game-port 0 --http-port 0 --nickname Walker --account walker1:secret9 \
  >"$work/ports" 2>"$work/standin.err" &
pids+=($!)
within 20 test -s "$work/ports" || fail "the stand-in did not start"
read -r _ _ login _ _ _ http <"$work/ports"

mkdir -p "$work/data"
"$velm" --window --res-dir "$assets" --data-dir "$work/data" \
  --login-server "$login" --update-server "$http" --screenshot "$out/window_smoke.png" >"$work/velm.out" 2>&1 &
velm_pid=$!
pids+=("$velm_pid")
window=""
find_window() { window="$(xdotool search --name '^velm$' 2>/dev/null | head -1)"; [ -n "$window" ]; }
within 60 find_window || fail "no velm window appeared"
# The login form comes after the studio logo, with the update check.
within 60 logged "update check:" || fail "the login form did not come up"

# 900 x 420 for the 1024 x 614 design: every design point is scaled by 0.879 and 0.684.
xdotool windowsize --sync "$window" 900 420
size() { xdotool getwindowgeometry "$window" | grep -q "Geometry: 900x420"; }
within 20 size || fail "the window was not resized"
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
within 30 logged "game server connect success" || fail "the game server was not reached"
sleep 2

# The close button: the window system asks the window to close.
python3 "$here/wm_close.py" "$window" || fail "could not ask the window to close"
within 60 bash -c "! kill -0 $velm_pid 2>/dev/null" || fail "the program did not end when its window was closed"
wait "$velm_pid"
status=$?
cp "$work/data/velm.log" "$out/velm.log" 2>/dev/null
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q "frames drawn" "$work/velm.out" || fail "the program did not end through its own exit"
test -s "$out/window_smoke.png" || fail "no screenshot of the last frame"
echo "window_smoke: passed"
