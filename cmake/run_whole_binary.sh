#!/bin/sh
# run_whole_binary.sh BINARY LOG: runs a test binary whole, as one process, with its output in
# LOG. This is how the suite runs every test case by default; a binary must pass whole, so that
# no case leans on state another left behind (VELM_TEST_CASES=1 gives each case a process of its
# own as well).
# The leak checker's own stop-the-world step can crash at exit after every case passed
# ("LeakSanitizer has encountered a fatal error"); such a run is tried once more.
bin=$1
log=$2
lsan_crash="LeakSanitizer has encountered a fatal error"
name=$(basename "$bin")
mkdir -p "$(dirname "$log")"
run() { "$bin" >"$log" 2>&1; }
if run || { grep -q "$lsan_crash" "$log" && echo "$name: leak checker crashed at exit; again" && run; }; then
  echo "whole binary passed: $name (log: $log)"
  exit 0
fi
echo "whole binary FAILED: $name (log: $log)"
# The output of each failed case (at most 300 lines), then the run's last lines, which name the
# failed cases or show where a crash or a sanitizer report stopped it.
awk '/^\[ RUN      \] / { n = 0; buf = "" }
     { buf = buf $0 "\n"; n++ }
     /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { printf "%s", buf; buf = "" }' "$log" | head -n 300
echo "--- last lines of $log"
tail -n 40 "$log"
exit 1
