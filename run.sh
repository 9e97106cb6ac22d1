#!/usr/bin/env bash
# Installs what is missing, builds optimised, then plays: the loopback stand-in servers and the
# client on the sample assets, pointed at them (tools/run/play.sh). Headless unless a display
# exists. Extra arguments go to velm; relative paths among them are taken from the directory
# run.sh was started in. The stand-in stops with velm, and run.sh exits with velm's status;
# killed outright, it takes both along. --help only prints velm's usage, starting nothing.
set -euo pipefail
repo="$(cd "$(dirname "$0")" && pwd)"
(
  cd "$repo"
  ./tools/deps/install-deps.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_TESTS=OFF >/dev/null
  cmake --build build/release -j "${VELM_JOBS:-$(nproc)}" --target velm velm_standin
)
exec "$repo/tools/run/play.sh" "$repo/build/release/app/velm" "$repo/build/release/tools/standin/velm_standin" \
  "$repo/assets" "$@"
