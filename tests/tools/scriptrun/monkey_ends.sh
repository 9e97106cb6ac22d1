#!/usr/bin/env bash
# Every way a random-press run's process ends is reported, with the seed and the replay:
# - killed by a signal (here SIGKILL, as a crash or the system's memory killer would): the
#   report names the signal, the seed and the start, prints the start with the last steps and
#   writes them as replay_tail.run; the exit status is 1;
# - ended with status 2 (here its replay cannot be written: replay.run is a folder): the report
#   names the status and the seed, and the exit status stays 2.
# usage: monkey_ends.sh VELM_SCRIPT OUTDIR
set -u
script=$(realpath "$1") out=$(realpath -m "$2")
rm -rf "$out"
mkdir -p "$out/killed" "$out/status2/replay.run/kept"
status=0
fail() {
  echo "monkey_ends: FAILED: $*" >&2
  status=1
}

"$script" --monkey 5 --steps 100000 --start login --out "$out/killed" >"$out/killed.log" 2>&1 &
parent=$!
end=$((SECONDS + 120))
until sed -n "/^# --- the run's steps/,\$p" "$out/killed/replay.run" 2>/dev/null | grep -q '^[a-z]'; do
  [ "$SECONDS" -ge "$end" ] && break
  sleep 0.2
done
child=$(pgrep -P "$parent")
[ -n "$child" ] && kill -KILL "$child"
wait "$parent"
got=$?
[ "$got" -eq 1 ] || fail "a run killed outright: status $got, not 1"
grep -q "random-press run FAILED: seed 5, start login (killed by signal 9 (Killed); velm_script --monkey 5" \
  "$out/killed.log" || fail "a run killed outright is not reported (see $out/killed.log)"
grep -q "^# --- the run's steps" "$out/killed/replay_tail.run" || fail "a run killed outright left no replay_tail.run"

"$script" --monkey 6 --steps 10 --start login --out "$out/status2" >"$out/status2.log" 2>&1
got=$?
[ "$got" -eq 2 ] || fail "a run that could not write its replay: status $got, not 2"
grep -q "random-press run FAILED: seed 6, start login (exit status 2; velm_script --monkey 6" "$out/status2.log" ||
  fail "a run that ended with status 2 is not reported (see $out/status2.log)"

[ "$status" -eq 0 ] && echo "monkey_ends: passed"
exit "$status"
