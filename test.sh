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
