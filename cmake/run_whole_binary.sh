#!/bin/sh
# run_whole_binary.sh BINARY LOG: runs a test binary whole, as one process, with its output in
# LOG. ctest gives every case a process of its own; a binary must also pass whole, so that no
# case leans on state another left behind.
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
tail -n 40 "$log"
exit 1
