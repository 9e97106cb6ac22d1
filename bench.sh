#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them. Extra arguments go to the benchmark binary
# (e.g. ./bench.sh --benchmark_filter=Scheduler).
#
# The run is pinned to one core (VELM_BENCH_CPU, default the last one this script may run on,
# so `taskset -c 6,7 ./bench.sh` pins to cpu 7): the benchmark and the
# processes it starts (table loads, velm and the bare program at start-up) inherit that core,
# so no timing depends on where the scheduler moved a process. On one core a rasteriser thread
# per core would only take turns with the frame that waits for it, so llvmpipe rasterises on
# the calling thread. Each benchmark runs VELM_BENCH_REPS times (default 3) and only the medians
# of the repetitions are printed, times and counters (ratios included) alike; every repetition
# is kept in build/bench/bench.json. What the benchmarks log goes to build/bench/bench.log.
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELM_BUILD_TESTS=OFF -DVELM_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "${VELM_JOBS:-$(nproc)}" --target velm_bench
export EGL_PLATFORM=surfaceless
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# The last CPU of the mask this script was given ("Cpus_allowed_list: 0-3,6,7" -> 7), not
# nproc - 1, which names a CPU outside a mask such as 6,7.
last_allowed_cpu() {
    local list
    list=$(awk '/^Cpus_allowed_list:/ {print $2}' /proc/self/status)
    list=${list##*,}
    echo "${list##*-}"
}
cpu="${VELM_BENCH_CPU:-$(last_allowed_cpu)}"
echo "bench: pinned to cpu $cpu, ${VELM_BENCH_REPS:-3} repetitions, medians shown; $(uptime)"
taskset -c "$cpu" build/bench/bench/velm_bench \
    --benchmark_repetitions="${VELM_BENCH_REPS:-3}" --benchmark_display_aggregates_only=true \
    --benchmark_out=build/bench/bench.json --benchmark_out_format=json "$@" 2>build/bench/bench.log |
    grep --line-buffered -v -E '_(mean|stddev|cv) '
