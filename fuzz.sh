#!/usr/bin/env bash
# Builds every libFuzzer target with clang + ASan/UBSan and runs each for SECONDS (default 30).
# ./fuzz.sh [SECONDS] [TARGET-SUBSTRING]
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
secs="${1:-30}"
only="${2:-}"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELM_SANITIZE=ON -DVELM_BUILD_TESTS=OFF -DVELM_BUILD_FUZZ=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz -j "${VELM_JOBS:-$(nproc)}"
export EGL_PLATFORM=surfaceless
status=0
for bin in build/fuzz/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  case "$name" in *"$only"*) ;; *) continue ;; esac
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  echo "== $name (${secs}s)"
  if ! "$bin" -max_total_time="$secs" -print_final_stats=0 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) 2>"build/fuzz/$name.log"; then
    echo "FAILED: $name (see build/fuzz/$name.log)"; tail -40 "build/fuzz/$name.log"; status=1
  fi
done
exit $status
