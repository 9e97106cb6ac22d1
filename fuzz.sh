#!/usr/bin/env bash
# Builds every libFuzzer target with clang + ASan/UBSan and runs each for SECONDS (default 30),
# VELM_JOBS targets at a time (default: one per core), so the whole set takes about
# SECONDS x (targets / jobs). Each target's output goes to build/fuzz/<target>.log.
# ./fuzz.sh [SECONDS] [TARGET-SUBSTRING]
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
secs="${1:-30}"
only="${2:-}"
jobs="${VELM_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELM_SANITIZE=ON -DVELM_BUILD_TESTS=OFF -DVELM_BUILD_FUZZ=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz -j "$jobs"
export EGL_PLATFORM=surfaceless
# Leaks of system libraries that are not the inputs' (fuzz/lsan.supp says which).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/fuzz/lsan.supp"

targets=()
for bin in build/fuzz/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  case "$(basename "$bin")" in *"$only"*) targets+=("$bin") ;; esac
done

# One target: its corpus grows under build/fuzz/corpus, its seeds come from fuzz/seeds. Only a
# target that ran its time clean leaves build/fuzz/<target>.ok; any other end (a crash, an input
# that failed, which stays beside it, or a target that could not even start) counts as failed.
run_target() {
  local bin="$1" name corpus seeds
  name="$(basename "$bin")"
  corpus="build/fuzz/corpus/$name"
  seeds="fuzz/seeds/${name#fuzz_}"
  rm -f "build/fuzz/$name.ok"
  mkdir -p "$corpus" || { echo "FAILED: $name (no corpus directory)"; return 1; }
  if "$bin" -max_total_time="$secs" -print_final_stats=0 -artifact_prefix="build/fuzz/$name-" \
      "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
      2>"build/fuzz/$name.log"; then
    touch "build/fuzz/$name.ok"
    echo "ok: $name"
  else
    echo "FAILED: $name (see build/fuzz/$name.log)"
  fi
}

start=$SECONDS
echo "== ${#targets[@]} targets, ${secs}s each, $jobs at a time"
running=0
for bin in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$bin" &
  running=$((running + 1))
done
wait

failed=()
for bin in "${targets[@]}"; do
  name="$(basename "$bin")"
  [ -e "build/fuzz/$name.ok" ] || failed+=("$name")
done
echo "== ${#targets[@]} targets in $((SECONDS - start))s; ${#failed[@]} failed"
for name in "${failed[@]}"; do
  echo "---- $name"
  tail -40 "build/fuzz/$name.log" 2>/dev/null || true
done
[ "${#failed[@]}" -eq 0 ]
