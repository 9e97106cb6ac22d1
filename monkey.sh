#!/usr/bin/env bash
# Random-press runs over many seeds: builds velm_script with AddressSanitizer + UBSan (the
# tests' build, build/test) and plays `velm_script --monkey SEED --steps STEPS --start START` for
# each seed, VELM_JOBS at a time (default: one per core), each into build/test/monkey/<start>-<seed>/
# (its log beside the replay). Every failing seed is printed with its report and the replay of its
# last steps, then replayed by velm_script to say which replay brings the failure back. The exit
# status is 1 when any seed failed. A stop (SIGTERM, SIGINT as Ctrl-C, SIGHUP) ends everything
# it started (the build, every run and its temporary data; the logs and replays so far stay),
# then the script by that signal. Killed outright (SIGKILL), it takes its runs along all the
# same: each run watches this script's process (VELM_MONKEY_OWNER) and stops when it ends.
# ./monkey.sh [SEEDS] [STEPS] [START]
#   SEEDS  a count (1 to N), a range A-B or a list A,B,C (default 100)
#   STEPS  player actions per run (default 300)
#   START  any (the seed draws it), login, story, returning, summons, slot or a screen
#          slot's name (default any)
# VELM_SCRIPT names a velm_script built already (nothing is built then); VELM_MONKEY_DIR where
# the runs go (default build/test/monkey).
set -euo pipefail
cd "$(dirname "$0")"
seeds_arg="${1:-100}"
steps="${2:-300}"
start="${3:-any}"
jobs="${VELM_JOBS:-$(nproc)}"

# Each command that runs for long is a job of its own process group (job control), so that a stop
# reaches all it started, and the script waits for the whole group to end before it ends itself:
# every velm_script passes the stop on to its run, waits for it and removes its temporary data.
set -m
group=""
stop() {
  trap '' TERM INT HUP
  set +m   # no job notices for what is ended here
  if [ -n "$group" ]; then
    kill -TERM -- "-$group" 2>/dev/null || true
    for _ in $(seq 300); do
      kill -0 -- "-$group" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$group" 2>/dev/null || true
  fi
  echo "monkey.sh: stopped" >&2
  trap - "$1"
  kill -s "$1" $$
}
trap 'stop TERM' TERM
trap 'stop INT' INT
trap 'stop HUP' HUP
# Runs the command (a function or program) as a job of its own; its exit status.
in_group() {
  "$@" &
  group=$!
  local status=0
  wait "$group" || status=$?
  group=""
  return "$status"
}

case "$seeds_arg" in
  *-*) seeds=$(seq "${seeds_arg%-*}" "${seeds_arg#*-}") ;;
  *,*) seeds=$(tr ',' ' ' <<<"$seeds_arg") ;;
  *) seeds=$(seq 1 "$seeds_arg") ;;
esac
for s in $seeds; do
  [[ "$s" =~ ^[0-9]+$ ]] || { echo "monkey.sh: \"$seeds_arg\" names no seeds (N, A-B or A,B,C)" >&2; exit 2; }
done
[[ "$steps" =~ ^[0-9]+$ ]] || { echo "monkey.sh: \"$steps\" is not a number of steps" >&2; exit 2; }

source tools/deps/test-build.sh
if [ -n "${VELM_SCRIPT:-}" ]; then
  script=$(realpath "$VELM_SCRIPT")
else
  configure_test_build
  in_group cmake --build build/test -j "$jobs" --target velm_script
  script="$PWD/build/test/tools/scriptrun/velm_script"
fi
export_test_env
export LP_NUM_THREADS=2 VELM_SOURCE_DIR="$PWD"
top=$(realpath -m "${VELM_MONKEY_DIR:-build/test/monkey}")
mkdir -p "$top"

# One seed: passed or FAILED, its report in <out>/monkey.log.
run_seed() {
  local seed="$1" out="$top/$start-$1" began=$SECONDS
  mkdir -p "$out"
  if "$script" --monkey "$seed" --steps "$steps" --start "$start" --out "$out" >"$out/monkey.log" 2>&1; then
    echo "passed: seed $seed ($((SECONDS - began)) s)"
  else
    echo "FAILED: seed $seed ($((SECONDS - began)) s; see $out/monkey.log)"
  fi
}
export -f run_seed
export script top start steps
export VELM_MONKEY_OWNER=$$

began=$SECONDS
count=$(wc -w <<<"$seeds")
echo "== $count seeds, $steps steps each, start $start, $jobs at a time"
play_seeds() {
  printf '%s\n' $seeds | xargs -P "$jobs" -I{} bash -c 'run_seed {}' | tee "$top/results-$start.txt"
}
in_group play_seeds
failed=$(sed -n 's/^FAILED: seed \([0-9]*\).*/\1/p' "$top/results-$start.txt" | sort -n)
echo "== $((count - $(wc -w <<<"$failed"))) of $count passed in $((SECONDS - began)) s"
[ -z "$failed" ] && exit 0

# What a failure was: the sanitizer's summary, the failed check or the undefined behaviour.
what_failed() {
  grep -m1 -oE 'SUMMARY: .*|expected: .*|runtime error: .*' "$1" || echo "the run failed (see $1)"
}
# A failure's replay is played again (as a job whose shell's crash notice goes nowhere): whether
# it fails the same way.
replay_once() { "$script" --out "$2" "$1" >"$2.log" 2>&1; }
brings_back() {
  in_group replay_once "$1" "$2" 2>/dev/null && return 1
  [ "$(what_failed "$2.log")" = "$3" ]
}
for seed in $failed; do
  out="$top/$start-$seed"
  what=$(what_failed "$out/monkey.log")
  echo
  echo "==== seed $seed: $what"
  sed -n '/^velm_script: random-press run FAILED/,$p' "$out/monkey.log"
  # The start with the last steps alone, else the whole run.
  if brings_back "$out/replay_tail.run" "$out/replay_tail" "$what"; then
    echo "== seed $seed: replaying $out/replay_tail.run fails the same way (see $out/replay_tail.log)"
  elif brings_back "$out/replay.run" "$out/replay" "$what"; then
    echo "== seed $seed: the last steps alone do not; replaying the whole $out/replay.run fails the same way" \
      "(see $out/replay.log)"
  else
    echo "== seed $seed: neither replay failed the same way (see $out/replay_tail.log, $out/replay.log)"
  fi
done
echo
echo "monkey.sh: failed seeds: $(tr '\n' ' ' <<<"$failed")"
exit 1
