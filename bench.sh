#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them. Extra arguments go to the benchmark binary
# (e.g. ./bench.sh --benchmark_filter=Scheduler).
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELM_BUILD_TESTS=OFF -DVELM_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "${VELM_JOBS:-$(nproc)}" --target velm_bench velm bare_egl_frame
export EGL_PLATFORM=surfaceless
exec build/bench/bench/velm_bench "$@"
