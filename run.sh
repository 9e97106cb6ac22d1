#!/usr/bin/env bash
# Installs what is missing, builds optimised, starts the client on the sample assets.
# Headless unless a display exists. Extra arguments go to velm.
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target velm
args=(--res-dir "$PWD/assets")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then args+=(--window); fi
exec build/release/platform/shell/velm "${args[@]}" "$@"
