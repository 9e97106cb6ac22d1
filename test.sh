#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UBSan, runs every test.
# Extra arguments go to ctest (e.g. ./test.sh -L net). At its end it lists the failed entries with
# what failed, the skipped cases with their reasons and the binaries run a second time, and prints
# the time of each phase and the machine's load. Exits 1 when any entry failed.
set -euo pipefail
cd "$(dirname "$0")"
jobs="${VELM_JOBS:-$(nproc)}"

start=$SECONDS
build_s=- ctest_s=- whole_s=- whole_note=""
load_start=$(cut -d' ' -f1 /proc/loadavg)
mmss() { if [ "$1" = - ]; then echo -; else printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); fi; }
print_times() {
  echo "test.sh times ($jobs jobs; load $load_start at start, $(cut -d' ' -f1 /proc/loadavg) at end):"
  printf '  %-13s %s\n' build "$(mmss "$build_s")" ctest "$(mmss "$ctest_s")" \
    whole-binary "$(mmss "$whole_s")$whole_note" total "$(mmss $((SECONDS - start)))"
  # CPU time of everything this script ran (user + system, of the processes it waited for); the
  # builtin writes to a file, as in a pipe it would run in a subshell that waited for nothing.
  times >build/test/times.txt 2>/dev/null &&
    awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/)
      printf "  %-13s %.1f minutes (user %.0fs, system %.0fs)\n", "cpu", (u[1] * 60 + u[2] + s[1] * 60 + s[2]) / 60,
        u[1] * 60 + u[2], s[1] * 60 + s[2] }' build/test/times.txt
}
trap print_times EXIT

source tools/deps/test-build.sh
configure_test_build
# VELM_BUILD_TARGETS, when set, builds only those targets (tests/plants/plants.sh runs a few
# entries of a scratch tree so), with every program of the build tree that the chosen entries
# run, named when it was out of date: an entry never runs a program older than its sources.
read -r -a targets <<<"${VELM_BUILD_TARGETS:-}"
programs=()
if [ ${#targets[@]} -gt 0 ]; then
  mapfile -t programs < <(ctest --test-dir build/test --show-only=json-v1 "$@" | python3 -c '
import json, os, subprocess, sys
build = os.path.realpath("build/test")
listed = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True, text=True, check=True)
known = {line.rsplit(": ", 1)[0] for line in listed.stdout.splitlines()}
programs = set()
for test in json.load(sys.stdin)["tests"]:
    for word in test.get("command", []):
        path = os.path.realpath(word) if os.path.isabs(word) else ""
        if path.startswith(build + os.sep) and os.path.relpath(path, build) in known:
            programs.add(os.path.relpath(path, build))
print("\n".join(sorted(programs)))
' | sed '/^$/d')
  touch build/test/test.sh.build
fi
cmake --build build/test -j "$jobs" ${targets[@]+--target "${targets[@]}" ${programs[@]+"${programs[@]}"}}
if [ ${#programs[@]} -gt 0 ]; then
  built=$( (cd build/test && find "${programs[@]}" -newer test.sh.build 2>/dev/null || true) | while read -r program; do
    case " ${targets[*]} " in *" ${program##*/} "*) ;; *) echo "$program" ;; esac
  done | tr '\n' ' ')
  if [ -n "$built" ]; then
    echo "test.sh: VELM_BUILD_TARGETS (${targets[*]}) left out of date what the chosen entries run; built as well: ${built% }"
  fi
fi
build_s=$((SECONDS - start))
export_test_env

# Each test binary runs whole, as one process (the ctest entry whole.<binary>, label `whole` with
# the binary's labels). With VELM_TEST_CASES=1 every case is also an entry of its own (label
# `case`); a selection of cases that leaves out the whole runs of their binaries (-R, -LE whole)
# then gets those from a second ctest run after the first. Both kinds run through
# cmake/run_test_binary.py, which judges each run by GoogleTest's own account (every case it lists
# ran and passed, and it reached its end), stops a case that hangs, runs a binary a second time
# only when the leak checker crashed at exit after every case passed, and leaves a result file
# per entry, read below for the closing summary. Every other entry runs through
# cmake/run_entry.py, which fails it when it leaves a process running, and leaves a result file
# too.
mkdir -p build/test/whole
stamp=build/test/test.sh.started
touch "$stamp"
whole_missing=$(ctest --test-dir build/test --show-only=json-v1 "$@" | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
names = {test["name"] for test in tests}
binaries = {test["command"][-1].rsplit("/", 1)[1] for test in tests
            if "--case" in test.get("command", []) and "/velm_tests_" in test["command"][-1]}
print("|".join(sorted(b for b in binaries if "whole." + b not in names)))
')

ctest_start=$SECONDS
ctest_rc=0
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300 "$@" 2>&1 |
  tee build/test/ctest.log || ctest_rc=$?
ctest_s=$((SECONDS - ctest_start))
# The whole runs inside ctest: how many, and the longest.
whole_note=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \(whole\.[^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' \
  build/test/ctest.log | sort -rn | awk 'NR == 1 { top = $2 " " int($1) "s" } END {
    if (NR) printf " (%d inside ctest, longest %s)", NR, top }')

whole_start=$SECONDS
logs=(--ctest-log build/test/ctest.log)
rm -f build/test/ctest-whole.log
if [ -n "$whole_missing" ]; then
  ctest --test-dir build/test --output-on-failure -j "$jobs" -R "^whole\.($whole_missing)\$" 2>&1 |
    tee build/test/ctest-whole.log || ctest_rc=$?
  logs+=(--ctest-log build/test/ctest-whole.log)
fi
whole_s=$((SECONDS - whole_start))

# Failed entries with what failed, skipped cases with their reasons, binaries run a second time.
summary_rc=0
python3 cmake/run_test_binary.py summary --since "$stamp" --results build/test/whole \
  --results build/test/cases --results build/test/entries "${logs[@]}" || summary_rc=$?
if [ "$ctest_rc" != 0 ] || [ "$summary_rc" != 0 ]; then
  exit 1
fi
