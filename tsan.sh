#!/usr/bin/env bash
# Builds the resource-update and login-screen tests with ThreadSanitizer (build/tsan) and runs
# them; any data race fails the run. These are the tests where the download worker and the
# frame share the update's progress. Extra arguments go to the test binaries.
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
jobs="${VELM_JOBS:-$(nproc)}"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELM_TSAN=ON -DVELM_WERROR=ON \
  -DVELM_BUILD_TESTS=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target velm_tests_update velm_tests_screens
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:${TSAN_OPTIONS:-}"
export EGL_PLATFORM=surfaceless
# The software GL driver keeps to the calling thread, so only our own threads meet.
export LP_NUM_THREADS=0
export VELM_SOURCE_DIR="$PWD"
(cd build/tsan/tests && ./velm_tests_update "$@")
(cd build/tsan/tests && ./velm_tests_screens \
  --gtest_filter='LoginLayerTest.*:LoginFormsTest.*:ServerListTest.*:CharacterCreationTest.*:LoginRules.*' "$@")
echo "tsan.sh: no data race in the update and login-screen tests"
