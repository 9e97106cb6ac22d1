#!/bin/sh
# target_options_test.sh VELM_FUZZ_SEEDS: a target's own address-sanitizer options hold for that
# target's run alone. fuzz_sound's allocator_may_return_null=1 (its mixer's oversized requests
# answer null, as in the program) must not reach another target, where an absurd allocation from
# a parser has to stop the run. The sanitizer prints each option's value as it starts (help=1);
# the inputs named do not exist, so no seed runs.
seeds=$1
value() {
  ASAN_OPTIONS="help=1:${ASAN_OPTIONS:-}" "$seeds" "$1" /nonexistent 2>&1 |
    grep -A1 -x '	allocator_may_return_null' | sed -n 's/.*(Current Value: \([a-z]*\)).*/\1/p' | tail -n 1
}
sound=$(value fuzz_sound)
other=$(value fuzz_base64)
echo "allocator_may_return_null: fuzz_sound $sound, fuzz_base64 $other"
[ "$sound" = true ] && [ "$other" = false ]
