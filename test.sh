#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UBSan, runs every test.
# Extra arguments go to ctest (e.g. ./test.sh -L net). At its end it prints the time of each
# phase and the machine's load.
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
cmake --build build/test -j "$jobs"
build_s=$((SECONDS - start))
export_test_env

# Each test binary runs whole, as one process (the ctest entry whole.<binary>, label `whole` with
# the binary's labels). With VELM_TEST_CASES=1 every case is also an entry of its own (label
# `case`); a selection of cases that leaves out the whole runs of their binaries (-R, -LE whole)
# then gets those from a second ctest run after the first.
mkdir -p build/test/whole
whole_missing=$(ctest --test-dir build/test --show-only=json-v1 "$@" | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
names = {test["name"] for test in tests}
binaries = {test["command"][0].rsplit("/", 1)[1] for test in tests
            if test.get("command") and "/velm_tests_" in test["command"][0]}
print("|".join(sorted(b for b in binaries if "whole." + b not in names)))
')

# Should the leak checker itself crash at exit after a case passed ("LeakSanitizer has
# encountered a fatal error"; the one known cause is switched off in cmake/Velm.cmake), and every
# failed case failed by that alone, those cases run once more and decide (the whole-binary runs
# check them again as well); any other failure fails.
lsan_crash="LeakSanitizer has encountered a fatal error"
ctest_start=$SECONDS
ctest_rc=0
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300 "$@" 2>&1 |
  tee build/test/ctest.log || ctest_rc=$?
ctest_s=$((SECONDS - ctest_start))
# The whole runs inside ctest: how many, and the longest.
whole_note=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \(whole\.[^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' \
  build/test/ctest.log | sort -rn | awk 'NR == 1 { top = $2 " " int($1) "s" } END {
    if (NR) printf " (%d inside ctest, longest %s)", NR, top }')
if [ "$ctest_rc" != 0 ]; then
  failed=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed.*/\1/p' build/test/ctest.log)
  crashed=$(grep -c "$lsan_crash" build/test/ctest.log || true)
  if [ -z "$failed" ] || [ "$failed" != "$crashed" ] ||
      sed -n '/The following tests FAILED:/,$p' build/test/ctest.log | grep -q ' - whole\.'; then
    exit 1
  fi
  echo "test.sh: $failed case(s) failed only by the leak checker crashing at exit; running them again"
  ctest --test-dir build/test --output-on-failure --rerun-failed --timeout 300 2>&1 |
    tee build/test/ctest-again.log || exit 1
fi

whole_start=$SECONDS
if [ -n "$whole_missing" ]; then
  ctest --test-dir build/test --output-on-failure -j "$jobs" -R "^whole\.($whole_missing)\$" 2>&1 |
    tee build/test/ctest-whole.log
fi
whole_s=$((SECONDS - whole_start))

total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' build/test/ctest.log | tail -n 1)
echo "test.sh: ${total:-0} passed, 0 failed"
