#!/usr/bin/env bash
# A new player's road played in a window with the mouse and keys only, as a player meets it:
# ./run.sh itself on a virtual X display with a fresh data directory, driven by xdotool (clicks,
# drags, the wheel, typed keys, Escape), the same road as tests/screens/playthrough/new_player.run.
# Part of the walk runs in a 1280 x 720 window (x and y stretched differently from the design).
#
# usage: tools/windowwalk/walk.sh [OUTDIR]      (default /tmp/windowwalk)
# Needs Xvfb, xdotool, xwd and python3. Takes about seven minutes once build/release is built
# (run.sh builds it; VELM_JOBS limits its jobs, 2 by default here). Not part of the test run.
#
# Each step leaves OUTDIR/NN_name.png (the window) and a line in OUTDIR/walk.txt. Where a headless
# run's pictures exist (REFDIR, default build/test/tests/screens/playthrough/new_player, written by
# `ctest --test-dir build/test -R screens.playthrough.new_player`), the walk waits until the window
# looks like the picture of that step before it goes on, and notes how near it came; otherwise it
# waits fixed times. At the end OUTDIR/contact.png shows every step and OUTDIR/compare.txt each
# step's nearest headless picture. The game's log lands in OUTDIR/velm.log (the first run's in
# velm_first.log), run.sh's output in OUTDIR/run.out.
#
# The clicks are the design points (1024 x 614, origin top left) of the scripted run's taps,
# scaled to the window's size as it is at each click. The walk ends as a player leaves: Escape
# and OK on the quit question; then run.sh again on the same data directory, whose new stand-in
# serves the world the first one kept there, and the window's close button.
set -u
repo="$(cd "$(dirname "$0")/../.." && pwd)"
here="$repo/tools/windowwalk"
out="${1:-/tmp/windowwalk}"
refs="${REFDIR:-$repo/build/test/tests/screens/playthrough/new_player}"
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "walk: $tool is not installed"; exit 2; }
done
mkdir -p "$out"
rm -f "$out"/*.png "$out/walk.txt"
data="$(mktemp -d)"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  cp "$data/velm/velm.log" "$out/velm.log" 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT
note() { echo "$*" | tee -a "$out/walk.txt"; }
fail() { note "FAILED: $*"; exit 1; }

exec {fd}<> <(:)
# -noreset: a server that resets when its last client (an xdotool call) leaves drops a
# connection the game makes meanwhile.
Xvfb -displayfd "$fd" -screen 0 1600x1000x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 -u "$fd" display || fail "Xvfb did not start"
export DISPLAY=":$display"

start_game() {
  local before
  before=$(wc -l 2>/dev/null <"$out/run.out" || echo 0)
  # run.sh in a process group of its own, so that the stand-in it starts goes with it.
  (cd "$repo" && XDG_DATA_HOME="$data" VELM_JOBS="${VELM_JOBS:-2}" exec setsid ./run.sh) >>"$out/run.out" 2>&1 &
  game=$!
  pids+=("$game")
  # The window velm reports once it is shown ("velm: window ID shown"), in this run's part of
  # run.out; the display is not searched for its title.
  window=""
  local deadline=$((SECONDS + 1200))  # the first run builds build/release
  until window="$(tail -n +"$((before + 1))" "$out/run.out" | sed -n 's/^velm: window \(0x[0-9a-f]*\) shown$/\1/p' |
    head -1)" && [ -n "$window" ]; do
    ((SECONDS < deadline)) || fail "no velm window appeared (see run.out)"
    kill -0 "$game" 2>/dev/null || fail "run.sh ended before a window appeared (see run.out)"
    sleep 0.5
  done
  # Top left, so that a bigger window stays on the screen (and in its pictures).
  xdotool windowmove --sync "$window" 0 0
}

geom() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
# Window pixels (PX, PY) of design point ($1, $2), origin top left.
px() {
  geom
  PX=$(($1 * WIDTH / 1024)) PY=$(($2 * HEIGHT / 614))
}
# A click at a design point, then a pause (default 1 s) for the game's frames.
at() {
  px "$1" "$2"
  xdotool mousemove --window "$window" "$PX" "$PY" click 1
  sleep "${3:-1}"
}
# A mouse drag from one design point to another in N moves, one every 20 ms (a frame or so).
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 n=${5:-10} k
  px "$x1" "$y1"
  xdotool mousemove --window "$window" "$PX" "$PY" mousedown 1
  sleep 0.05
  for ((k = 1; k <= n; k++)); do
    px $((x1 + (x2 - x1) * k / n)) $((y1 + (y2 - y1) * k / n))
    xdotool mousemove --window "$window" "$PX" "$PY"
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.5
}
# The wheel at a design point: N notches up (button 4) or down (button 5).
wheel() {
  px "$1" "$2"
  xdotool mousemove --window "$window" "$PX" "$PY"
  local button=5
  [ "$3" = up ] && button=4
  xdotool click --repeat "$4" --delay 80 "$button"
  sleep 0.7
}
key() { xdotool key --window "$window" "$1"; sleep "${2:-1}"; }
typed() { xdotool type --delay 60 "$1"; sleep 0.5; }
resize() {
  xdotool windowsize --sync "$window" "$1" "$2"
  sleep 1
  geom
  note "window now ${WIDTH}x${HEIGHT}"
}
logged() { grep -qF "$1" "$data/velm/velm.log" 2>/dev/null; }
wait_log() {
  local deadline=$((SECONDS + $2))
  until logged "$1"; do
    ((SECONDS < deadline)) || fail "no log line \"$1\" within $2 s"
    sleep 0.2
  done
}
# How far the window looks from headless picture $1 (lower is nearer).
distance() {
  geom
  xwd -root -silent | python3 "$here/looks.py" - "$X" "$Y" "$WIDTH" "$HEIGHT" "$refs/$1.png" | cut -d' ' -f1
}
# Waits up to $2 seconds (default 20) until the window looks like headless picture $1;
# without the pictures, waits $3 seconds (default 3).
wait_like() {
  local ref=$1 limit=${2:-20} plain=${3:-3} d=999 deadline
  if [ ! -f "$refs/$ref.png" ]; then sleep "$plain"; return 0; fi
  deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    d="$(distance "$ref")"
    if python3 -c "import sys; sys.exit(0 if float('$d') < 12 else 1)"; then
      note "  looks like $ref ($d)"
      return 0
    fi
    sleep 0.5
  done
  note "  does not look like $ref after ${limit} s (nearest $d)"
  return 1
}
n=0
shot() {
  n=$((n + 1))
  geom
  local name
  name="$(printf '%02d_%s' "$n" "$1")"
  xwd -root -silent | python3 "$here/xwd2png.py" /dev/stdin "$out/$name.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  note "$name (${WIDTH}x${HEIGHT})"
}

# --- the login: the anonymous road, the opening story, character creation -------------------
rm -f "$out/run.out"
start_game
wait_log "update check:" 120
sleep 1
shot login
at 512 365 2      # Guest
shot server_panel
at 512 480 1      # Enter
wait_log "game server connect success" 30
wait_like story 25 8
shot story
# The story goes on with a click on its dialogue box until character creation comes. Without
# the headless pictures: its eight clicks, with time after the fourth and sixth for the fights.
if [ -f "$refs/character.png" ]; then
  for _ in $(seq 40); do
    d="$(distance character 2>/dev/null || echo 999)"
    python3 -c "import sys; sys.exit(0 if float('${d:-999}') < 12 else 1)" && break
    at 512 522 1.5
  done
else
  for k in 1 2 3 4 5 6 7 8; do
    at 512 522 3
    case $k in 4 | 6) sleep 12 ;; esac
  done
  sleep 5
fi
at 322 442 0.5    # male
at 704 506 0.5    # a random name
shot character
at 512 576 3      # Confirm
wait_like main_map 20 3
shot main_map

# --- the daily sign-in, then a bigger window ---------------------------------------------------
at 512 443 2      # sign in
shot signed_in
at 512 401 1.5    # OK
shot map_after_sign_in
resize 1280 720
shot map_1280x720

# --- the campaign: first checkpoint with a friend's assistance, a battle, a rune drawn ------
at 90 364 2       # the first chapter on the main map
shot chapters
at 192 315 2      # chapter 1
shot checkpoints
at 355 198 2      # Challenge
shot assist
wheel 812 300 down 3
shot assist_wheel_down
wheel 812 300 up 6
at 812 91 1       # Aldric
shot assist_chosen
at 830 574 3      # Fight
shot battle
# The rune tutorial halts the battle and shows its path; the rune drawn is cast.
wait_like rune_tutorial 60 25
sleep 1
shot rune_tutorial
drag 400 364 560 364 10
sleep 0.3
shot rune_cast
sleep 2
at 955 573 1      # skip
wait_like level_up 120 30
sleep 0.5
shot level_up
at 512 401 1.5    # OK on the level notice
shot victory
at 742 566 2      # leave the settlement
shot next_checkpoint

# --- summon hall: the free coin summon --------------------------------------------------------
at 990 32 1.5     # close the checkpoints
key Escape 1.5    # the back key asks whether to leave the game, on any screen
shot quit_question
at 651 396 1      # Cancel
at 990 32 2       # close the chapter map
wait_like map_level_5 5 1
shot map_level_5
at 370 380 2      # the summon hall
shot summon_hall
at 125 92 1       # coin tab
at 210 291 3      # one free summon
shot summoned
at 438 411 2
shot summoned_hero
at 850 579 2      # continue
at 990 32 2       # close the hall
shot map_after_summon

# --- the new hero joins the team ---------------------------------------------------------------
at 301 568 2      # Team
shot team_before
at 125 235 2      # first starter slot
shot starter_picker
at 565 137 1      # the new hero
shot starter_added
at 720 578 2      # OK
shot team_with_new_hero
at 785 580 2      # quit
shot map_after_team

# --- the training hall: a skill trained and finished for diamonds, a hero levelled ------------
at 630 384 2      # training hall
shot training_hall
at 170 314 2      # first slot
shot training_picker
at 566 154 1      # Edric
at 220 560 2      # train
shot training
sleep 1.2
at 180 575 1.5    # finish now?
shot finish_question
at 397 401 2      # yes
sleep 1.5
at 180 575 2      # the result
shot training_result
at 512 402 1.5    # OK
at 140 89 2       # level up
at 220 164 1.5    # pick the hero
at 377 158 0.5    # Edric
at 512 564 1.5
at 935 534 1.5    # pick materials
at 376 158 0.5    # Cato
shot materials
at 702 564 1.5
shot level_up_predicted
at 880 580 2      # level up
shot levelled
at 512 431 1.5
at 990 32 2       # close the hall
shot map_after_training
resize 1024 614

# --- two sweeps take the player to the arena's level -----------------------------------------
at 90 364 2
at 192 315 2
at 142 237 1      # Stage 1-1
at 519 198 2.5    # Sweep
shot sweep
at 512 401 1.5
at 742 566 1.5
at 519 198 2.5    # Sweep again
shot level_8
at 512 401 1.5
at 742 566 1.5
at 990 32 1.5
at 990 32 2
shot map_level_8

# --- the arena: two challenges of the weaker opponent -------------------------------------------
at 230 340 2
shot arena
for round in 1 2; do
  at 619 444 2    # challenge the weaker one
  shot "arena_lineups_$round"
  at 512 572 2    # begin
  wait_like arena_fight 60 20
  sleep 0.5
  shot "arena_fight_$round"
  drag 400 364 560 364 10
  sleep 1
  at 955 573 1    # skip
  wait_like arena_after 120 25
  sleep 0.5
  shot "arena_after_$round"
done
at 371 532 2      # quit
shot map_after_arena

# --- the trial tower: a floor entered, a monster fought ------------------------------------------
at 500 300 2
shot tower
at 905 556 3      # enter
wait_like tower_floor 10 2
shot tower_floor
at 160 374 3      # the monster's cell
shot tower_fight
at 955 573 1      # skip
wait_like tower_victory 60 20
shot tower_victory
at 742 566 2      # Continue
shot monster_beaten
at 68 560 2       # leave the map
shot tower_left
at 990 32 2
shot map_after_tower

# --- chat: a message typed and sent on the world channel ----------------------------------------
at 70 567 1.5     # Chat
at 70 567 0.5     # the world channel
at 255 575 0.5    # the input
typed "Hi all!"
at 407 576 2      # send
shot chat
at 427 312 1

# --- a diamond purchase through the local store ----------------------------------------------
at 792 31 2
shot diamond_shop
at 694 158 3      # 300 diamonds
shot purchased
at 512 401 1
at 992 86 1.5
shot map_after_purchase

# --- the mail: the welcome letter's coins taken ---------------------------------------------------
at 550 568 2
at 293 175 2      # Welcome
shot mail
at 372 477 2      # take
shot mail_taken
at 878 77 1.5
shot before_restart

# --- Escape on the main map asks whether to quit; OK ends the game -----------------------------
key Escape 1.5
shot quit_question_on_map
at 372 396 1      # OK
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.3; done
kill -0 "$game" 2>/dev/null && fail "the game did not end when the player confirmed quitting"
wait "$game"
note "run.sh ended with status $?"

# --- the game again with the same data directory (run.sh starts a new stand-in) -----------------
mv "$data/velm/velm.log" "$out/velm_first.log" 2>/dev/null
start_game
wait_log "update check:" 120
sleep 1
shot login_again
at 512 365 2
shot login_panel_again
at 512 480 4
shot back_on_the_map
# The window's close button ends the game.
python3 "$repo/tests/platform/wm_close.py" "$window" || fail "could not ask the window to close"
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.3; done
kill -0 "$game" 2>/dev/null && fail "the game did not end when its window was closed"
wait "$game"
note "run.sh ended with status $?"
python3 "$here/contact.py" "$out/contact.png" 4 "$out"/[0-9][0-9]_*.png
if [ -d "$refs" ]; then python3 "$here/compare.py" "$out" "$refs" >"$out/compare.txt"; fi
note "walk done: pictures in $out (contact.png; compare.txt sets them beside the headless run's)"
