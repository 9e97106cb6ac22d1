# What the window tests share, sourced by them: a virtual X display of their own, the loopback
# stand-in, velm in a window on the sample assets, and the waits they use.
# The sourcing script sets NAME (for messages) and velm, standin, assets and out (the output
# directory). The helpers exit 77 (skipped) when Xvfb, xdotool or python3 is missing.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$NAME: $tool is not installed: skipped"; exit 77; }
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
# What a failure shows: the program's output and the game's log (the sourcing script may
# name other files).
program_out="$work/velm.out"
game_log="$work/data/velm.log"
fail() {
  echo "$NAME: $*"
  echo "--- program output"; cat "$program_out" 2>/dev/null
  echo "--- velm.log"; cat "$game_log" 2>/dev/null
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
logged() { grep -qF "$1" "$game_log" 2>/dev/null; }
x_events() { python3 "$here/x_events.py" "$@"; }
# Whether the rectangle $2.. (the whole window if none) of $window shows a picture: no more
# than a sliver of it black. Its picture lands in OUTDIR/$1.png.
shows_picture() {
  local name=$1
  shift
  local lit
  lit="$(python3 "$here/window_grab.py" "$window" "$out/$name.png" "$@")" || return 1
  python3 -c "import sys; sys.exit(0 if float('$lit') >= 0.95 else 1)"
}

# A display of its own: Xvfb picks a free number and writes it to the descriptor.
start_display() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 20 -u "$fd" display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$display"
}

# The stand-in with the arguments given; sets login and http to its addresses.
start_standin() {
  "$standin" --login-port 0 --game-port 0 --http-port 0 "$@" >"$work/ports" 2>"$work/standin.err" &
  pids+=($!)
  within 20 test -s "$work/ports" || fail "the stand-in did not start"
  read -r _ _ login _ _ _ http <"$work/ports"
}

# velm in a window against the stand-in, with the arguments given; sets velm_pid and window
# once the window is there.
start_velm() {
  mkdir -p "$work/data"
  "$velm" --window --res-dir "$assets" --data-dir "$work/data" \
    --login-server "$login" --update-server "$http" "$@" >"$program_out" 2>&1 &
  velm_pid=$!
  pids+=("$velm_pid")
  await_window velm
}

# Sets window to the window titled $1 once it is there.
await_window() {
  window=""
  find_window() { window="$(xdotool search --name "^$1\$" 2>/dev/null | head -1)"; [ -n "$window" ]; }
  within 60 find_window "$1" || fail "no $1 window appeared"
}

# The window's close button; the program must end through its own exit.
close_window() {
  python3 "$here/wm_close.py" "$window" || fail "could not ask the window to close"
  within 60 bash -c "! kill -0 $velm_pid 2>/dev/null" || fail "the program did not end when its window was closed"
  wait "$velm_pid"
  local status=$?
  cp "$game_log" "$out/velm.log" 2>/dev/null
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  grep -q "frames drawn" "$program_out" || fail "the program did not end through its own exit"
}
