#!/usr/bin/env bash
# tests/audit/side_by_side.sh ROUNDS ENTRY... : runs the named ctest entries of build/test
# (exact names) all at once, ROUNDS times, each round waiting for all of them, and counts the
# rounds in which any failed; the output of a failed one is kept in build/audit/side_by_side/.
# For two entries the shared-path audit (shared_paths.py) named, or that used to share a file.
set -uo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:?usage: side_by_side.sh ROUNDS ENTRY...}
shift
[ $# -ge 2 ] || { echo "side_by_side.sh: name two entries or more" >&2; exit 2; }
out=build/audit/side_by_side
mkdir -p "$out"
regex() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\\^$.|?*+(){}]/\\&/g')"; }
failed_rounds=0
for ((round = 1; round <= rounds; round++)); do
  pids=() failed=()
  for entry in "$@"; do
    ctest --test-dir build/test --output-on-failure -R "$(regex "$entry")" >"$out/$entry.$round.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}" || ! grep -q '100% tests passed' "$out/${*:$((i + 1)):1}.$round.log"; then
      failed+=("${*:$((i + 1)):1}")
    fi
  done
  for entry in "$@"; do
    [[ " ${failed[*]-} " == *" $entry "* ]] || rm -f "$out/$entry.$round.log"
  done
  if [ ${#failed[@]} -gt 0 ]; then
    failed_rounds=$((failed_rounds + 1))
    echo "round $round: failed: ${failed[*]} (output: $out/<entry>.$round.log)"
  else
    echo "round $round: all passed"
  fi
done
echo "side_by_side: $failed_rounds of $rounds rounds failed ($*)"
[ "$failed_rounds" = 0 ]
