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
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export EGL_PLATFORM=surfaceless
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300 "$@"

# ctest gives every case its own process; each test binary must also pass run whole, as one
# process, so no case leans on state another left behind. The binaries are those of the cases
# selected above.
mkdir -p build/test/whole
ctest --test-dir build/test --show-only=json-v1 "$@" | python3 -c '
import json, sys
seen = set()
for test in json.load(sys.stdin)["tests"]:
    exe = test["command"][0]
    if "/velm_tests_" in exe and exe not in seen:
        seen.add(exe)
        print(exe)
' | VELM_SOURCE_DIR="$PWD" xargs -r -P "$jobs" -I{} sh -c '
  name=$(basename "$1"); log="build/test/whole/$name.log"
  if (cd "$(dirname "$1")" && timeout 600 "$1") >"$log" 2>&1; then
    echo "whole binary passed: $name"
  else
    echo "whole binary FAILED: $name (log: $log)"; tail -n 40 "$log"; exit 1
  fi' sh {}
