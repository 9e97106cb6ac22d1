# What the window tests share, sourced by them: a virtual X display of their own, the loopback
# stand-in, velm in a window on the sample assets, and the waits they use.
# The sourcing script sets NAME (for messages) and velm, standin, assets and out (the output
# directory), and velm_script for a scripted run. The helpers exit 77 (skipped) when Xvfb, xdotool or python3 is missing.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$NAME: $tool is not installed: skipped"; exit 77; }
done
mkdir -p "$out"
work="$(mktemp -d)"
pids=()
cleanup() {
  local p
  # A program a test left stopped (SIGSTOP) takes its end once continued.
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null && kill -CONT "$p" 2>/dev/null; done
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
# A line of progress, with the seconds since the test began: a test its time-out ends shows how
# far it came and what took long.
note() { echo "$NAME: ${SECONDS} s: $*"; }
# Waits up to $1 seconds for the command that follows to succeed.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
# Waits for the command that follows to succeed while the game runs: what it waits on is
# something the game reports (a line of its output or log, its picture), however long a loaded
# machine makes it take. A game that ended, or one that hangs for $patience seconds (well inside
# the test's time-out, so that the failure is shown), fails the wait.
patience=200
await() {
  # A script that sets waits=game has every wait bounded by the game's progress (await_game).
  if [ "${waits:-}" = game ]; then
    await_game "$@"
    return
  fi
  local deadline=$((SECONDS + patience))
  until "$@"; do
    kill -0 "$velm_pid" 2>/dev/null || "$@" || return 1
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
printed() { grep -qF -- "$1" "$program_out" 2>/dev/null; }
await_output() { await printed "$1"; }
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

# A display of its own: Xvfb picks a free number and writes it to the descriptor. It never
# resets: by default an X server resets when its last client leaves, and drops a connection that
# arrives meanwhile (one of ten, with two clients coming and going), so a short-lived client of
# the test (xdotool) leaving while the game connected left the game without a display; SDL then
# fell back to a window nobody sees.
start_display() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t "$patience" -u "$fd" display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$display"
  note "display $DISPLAY"
}

# A window manager on the display, as on a desktop: openbox, on its own default settings (none of
# the user's), frames and stacks the windows and gives the focus to the window clicked. Exits 77
# (skipped) when openbox is missing. Ready once it tells the current desktop
# (_NET_CURRENT_DESKTOP), which it sets after it has taken over the display's windows.
start_window_manager() {
  command -v openbox >/dev/null || { echo "$NAME: openbox is not installed: skipped"; exit 77; }
  mkdir -p "$work/wm-config"
  XDG_CONFIG_HOME="$work/wm-config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  local wm_pid=$!
  pids+=("$wm_pid")
  local deadline=$((SECONDS + patience))
  until xdotool get_desktop >/dev/null 2>&1; do
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended: $(cat "$work/openbox.log")"
    ((SECONDS < deadline)) || fail "openbox did not take over the display: $(cat "$work/openbox.log")"
    sleep 0.1
  done
  note "openbox manages $DISPLAY"
}

# The stand-in with the arguments given; sets login and http to its addresses.
start_standin() {
  "$standin" --login-port 0 --game-port 0 --http-port 0 "$@" >"$work/ports" 2>"$work/standin.err" &
  local standin_pid=$!
  pids+=("$standin_pid")
  # It writes its ports once it listens.
  local deadline=$((SECONDS + patience))
  until test -s "$work/ports"; do
    if ! kill -0 "$standin_pid" 2>/dev/null || ((SECONDS >= deadline)); then
      test -s "$work/ports" || fail "the stand-in did not start: $(cat "$work/standin.err")"
    fi
    sleep 0.1
  done
  read -r _ _ login _ _ _ http <"$work/ports"
  note "stand-in at $login"
}

# velm in a window against the stand-in, with the arguments given; sets velm_pid, and window
# once the game has shown it. The game's own login wait (10 s of its frames) ran out on a
# starved machine, the stand-in's answer not yet read: the test's waits bound each step by the
# game's progress instead, so the game waits an hour (VELM_LOGIN_WAIT), well past them.
start_velm() {
  mkdir -p "$work/data"
  VELM_LOGIN_WAIT=3600 "$velm" --window --res-dir "$assets" --data-dir "$work/data" \
    --login-server "$login" --update-server "$http" "$@" >"$program_out" 2>&1 &
  velm_pid=$!
  pids+=("$velm_pid")
  await_window velm
}

# velm_script playing the run file $1 in a window, its pictures and log in $2; sets velm_pid,
# and window once the run has shown it.
start_script() {
  mkdir -p "$2"
  game_log="$2/velm.log"
  "$velm_script" --window --res-dir "$assets" --out "$2" "$1" >"$program_out" 2>&1 &
  velm_pid=$!
  pids+=("$velm_pid")
  await_window velm_script
}

# Sets window to the window program $1 reports it has shown ("$1: window ID shown", printed once
# the window is mapped). The display is not searched for the window's title: each search is a
# client of the display, seconds long on a loaded machine, and a fixed time for them ran out.
await_window() {
  window=""
  await_output "$1: window 0x" || {
    printed "$1: no window" && fail "$1 could not make a window"
    fail "$1 did not report a window"
  }
  window="$(sed -n "s/^$1: window \(0x[0-9a-f]*\) shown\$/\1/p" "$program_out" | head -1)"
  [ -n "$window" ] && [ "$window" != 0x0 ] || fail "$1 did not tell its window's X id"
  note "window $window shown"
}

# The window's close button; the program must end through its own exit.
close_window() {
  python3 "$here/wm_close.py" "$window" || fail "could not ask the window to close"
  if [ "${waits:-}" = game ]; then
    await_game game_ended || fail "the program did not end when its window was closed ($why)"
  fi
  local deadline=$((SECONDS + patience))
  while kill -0 "$velm_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end when its window was closed"
    sleep 0.1
  done
  wait "$velm_pid"
  local status=$?
  cp "$game_log" "$out/velm.log" 2>/dev/null
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  grep -q "frames drawn" "$program_out" || fail "the program did not end through its own exit"
}

# Waits bounded by the game's own progress, not by the clock: however slowly a loaded machine
# runs the game, a step lasts while the game goes on (a script opts in for the helpers above by
# setting waits=game). The game's progress is its CPU time (that of $velm_pid, its threads
# included). A step fails when the game has ended, has had no CPU time for $game_still seconds
# (stopped, blocked, or starved out), or has spent $game_step_cpu seconds of CPU time on the step
# without getting there; `why` then says which.
game_still=60
game_step_cpu=150
clock_ticks=$(getconf CLK_TCK)
# The game's CPU time so far, in clock ticks; fails once it has ended (a zombie included).
game_cpu() {
  local stat fields
  read -r stat 2>/dev/null <"/proc/$velm_pid/stat" || return 1
  read -r -a fields <<<"${stat##*) }"
  case "${fields[0]}" in Z | X) return 1 ;; esac
  echo $((fields[11] + fields[12]))
}
# Waits for the command that follows to succeed while the game goes on (above).
await_game() {
  local first last now moved=$SECONDS
  first=$(game_cpu) || { "$@" && return 0; why="the game had ended"; return 1; }
  last=$first
  until "$@"; do
    if ! now=$(game_cpu); then
      "$@" && return 0
      why="the game ended"
      return 1
    fi
    if ((now > last)); then
      last=$now moved=$SECONDS
    elif ((SECONDS - moved > game_still)); then
      why="the game stood still (no CPU time) for $game_still s"
      return 1
    fi
    if (((now - first) / clock_ticks > game_step_cpu)); then
      why="the game spent $game_step_cpu s of CPU time on it"
      return 1
    fi
    sleep 0.1
  done
}
# Whether the game has ended (its process gone, or a zombie not yet waited for).
game_ended() { ! game_cpu >/dev/null; }
# Window pictures watched as long as the game goes on (window_watch.py, bounded as above):
# await_caret X Y W H: until a text caret blinks in the rectangle of $window (the field there
# takes typed text); keep_picture NAME X Y W H, then await_changed NAME X Y W H: until most of the
# rectangle differs from what it showed when kept.
watch_window() { why=$(python3 "$here/window_watch.py" "$@" --still "$game_still" --cpu "$game_step_cpu"); }
await_caret() { watch_window caret "$window" "$@" --pid "$velm_pid"; }
keep_picture() { watch_window save "$window" "${@:2}" "$work/$1.picture" --pid "$velm_pid"; }
await_changed() { watch_window changed "$window" "${@:2}" "$work/$1.picture" --pid "$velm_pid"; }
