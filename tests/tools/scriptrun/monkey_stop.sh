#!/usr/bin/env bash
# A stopped random-press run leaves nothing behind: no process of it and no temporary data
# (each case plays with a TMPDIR of its own that must be empty at the end), whether
# - velm_script --monkey is sent SIGTERM: it passes the stop on to its run, waits for it, says so
#   and ends by that signal;
# - velm_script --monkey is killed outright: its run ends with it and removes its data itself;
# - ./monkey.sh is sent SIGTERM while two runs play: the script ends xargs, tee, the seeds'
#   shells, every velm_script and its run, then itself by that signal;
# - ./monkey.sh is killed outright while two runs play: each run notices its end and stops, and
#   what the script started ends after them.
# The cases play side by side, each in a session of its own (setsid) whose processes are counted.
# usage: monkey_stop.sh VELM_SCRIPT MONKEY_SH OUTDIR
set -u
script=$(realpath "$1") monkey_sh=$(realpath "$2") out=$(realpath -m "$3")
rm -rf "$out"
mkdir -p "$out"

# Up to S seconds for the command to succeed.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}
# The replay has a step: the run's process plays.
playing() { sed -n "/^# --- the run's steps/,\$p" "$1" 2>/dev/null | grep -q '^[a-z]'; }
none_left() { ! pgrep -s "$1" >/dev/null; }
# Case NAME's checks once its session SID should be empty; the failures go to NAME/failed.
check_left() {
  local name=$1 sid=$2
  within "${3:-0}" none_left "$sid" || echo "processes left: $(ps -o pid=,args= -s "$sid" | tr '\n' ';')" >>"$out/$name/failed"
  local data
  data=$(find "$out/$name/tmp" -mindepth 1 -maxdepth 2 2>/dev/null | tr '\n' ' ')
  [ -z "$data" ] || echo "temporary data left: $data" >>"$out/$name/failed"
}
# Starts a case's command in a session of its own, with its own TMPDIR; its process id in $pid.
start_case() {
  local name=$1
  shift
  mkdir -p "$out/$name/tmp"
  TMPDIR="$out/$name/tmp" setsid "$@" >"$out/$name/log" 2>&1 &
  pid=$!
}

term_case() {
  start_case term "$script" --monkey 1 --steps 100000 --start login --out "$out/term/run"
  within 120 playing "$out/term/run/replay.run" || echo "the run did not start" >>"$out/term/failed"
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  [ "$status" -eq 143 ] || echo "velm_script ended with status $status, not by SIGTERM" >>"$out/term/failed"
  grep -q "random-press run stopped by signal 15 (Terminated): seed 1, start login" "$out/term/log" ||
    echo "the stop was not reported" >>"$out/term/failed"
  check_left term "$pid"
}

kill_case() {
  start_case kill "$script" --monkey 2 --steps 100000 --start login --out "$out/kill/run"
  within 120 playing "$out/kill/run/replay.run" || echo "the run did not start" >>"$out/kill/failed"
  kill -KILL "$pid"
  wait "$pid"
  check_left kill "$pid" 60
}

script_case() {
  start_case script env VELM_SCRIPT="$script" VELM_MONKEY_DIR="$out/script/runs" VELM_JOBS=2 \
    "$monkey_sh" 3,4 100000 login
  within 120 playing "$out/script/runs/login-3/replay.run" || echo "seed 3 did not start" >>"$out/script/failed"
  within 120 playing "$out/script/runs/login-4/replay.run" || echo "seed 4 did not start" >>"$out/script/failed"
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  [ "$status" -eq 143 ] || echo "monkey.sh ended with status $status, not by SIGTERM" >>"$out/script/failed"
  check_left script "$pid"
}

script_kill_case() {
  start_case script_kill env VELM_SCRIPT="$script" VELM_MONKEY_DIR="$out/script_kill/runs" VELM_JOBS=2 \
    "$monkey_sh" 5,6 100000 login
  within 120 playing "$out/script_kill/runs/login-5/replay.run" || echo "seed 5 did not start" >>"$out/script_kill/failed"
  within 120 playing "$out/script_kill/runs/login-6/replay.run" || echo "seed 6 did not start" >>"$out/script_kill/failed"
  kill -KILL "$pid"
  wait "$pid"
  check_left script_kill "$pid" 60
  for seed in 5 6; do
    grep -q "random-press run stopped by signal 15 (Terminated): seed $seed" "$out/script_kill/runs/login-$seed/monkey.log" ||
      echo "seed $seed did not report its stop" >>"$out/script_kill/failed"
  done
}

term_case &
kill_case &
script_case &
script_kill_case &
wait
status=0
for name in term kill script script_kill; do
  if [ -s "$out/$name/failed" ]; then
    sed "s/^/monkey_stop: $name: /" "$out/$name/failed" >&2
    echo "monkey_stop: $name: its output: $out/$name/log" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "monkey_stop: passed"
exit "$status"
