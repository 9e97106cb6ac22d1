#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UBSan, runs every test.
# Extra arguments go to ctest (e.g. ./test.sh -L net).
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
jobs="${VELM_JOBS:-$(nproc)}"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELM_SANITIZE=ON -DVELM_WERROR=ON \
  -DVELM_BUILD_TESTS=ON >/dev/null
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}" LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export EGL_PLATFORM=surfaceless

# Under ctest the leak checker's own stop-the-world step can crash at exit after a case passed
# ("LeakSanitizer has encountered a fatal error"), in a few GL cases, never when the binary runs
# by itself. When every failure is that, the whole-binary runs below, which run those cases again
# under the leak checker, decide; any other failure fails at once.
lsan_crash="LeakSanitizer has encountered a fatal error"
mkdir -p build/test/whole
if ! ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300 "$@" 2>&1 |
    tee build/test/ctest.log; then
  failed=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed.*/\1/p' build/test/ctest.log)
  crashed=$(grep -c "$lsan_crash" build/test/ctest.log || true)
  if [ -z "$failed" ] || [ "$failed" != "$crashed" ]; then exit 1; fi
  echo "test.sh: $failed case(s) failed only by the leak checker crashing at exit; the whole-binary runs decide"
fi

# ctest gives every case its own process; each test binary must also pass run whole, as one
# process, so no case leans on state another left behind. The binaries are those of the cases
# selected above.
ctest --test-dir build/test --show-only=json-v1 "$@" | python3 -c '
import json, sys
seen = set()
for test in json.load(sys.stdin)["tests"]:
    exe = test["command"][0]
    if "/velm_tests_" in exe and exe not in seen:
        seen.add(exe)
        print(exe)
' | VELM_SOURCE_DIR="$PWD" LSAN_CRASH="$lsan_crash" xargs -r -P "$jobs" -I{} sh -c '
  name=$(basename "$1"); log="build/test/whole/$name.log"
  run() { (cd "$(dirname "$1")" && timeout 600 "$1") >"$log" 2>&1; }
  if run "$1" || { grep -q "$LSAN_CRASH" "$log" && echo "whole binary $name: leak checker crashed at exit; again" && run "$1"; }; then
    echo "whole binary passed: $name"
  else
    echo "whole binary FAILED: $name (log: $log)"; tail -n 40 "$log"; exit 1
  fi' sh {}

total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' build/test/ctest.log | tail -n 1)
echo "test.sh: ${total:-0} passed, 0 failed"
