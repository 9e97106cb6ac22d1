#!/usr/bin/env bash
# Installs what is missing, builds optimised, starts the loopback stand-in servers (login, game
# and update server on free ports) and the client on the sample assets, pointed at them.
# Headless unless a display exists. Extra arguments go to velm. The stand-in stops with velm.
set -euo pipefail
cd "$(dirname "$0")"
./tools/deps/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "${VELM_JOBS:-$(nproc)}" --target velm velm_standin
args=(--res-dir "$PWD/assets")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then args+=(--window); fi

# The stand-in keeps its world (accounts and player) in the client's data directory, found as
# velm finds it: the last --data-dir among the arguments, else $XDG_DATA_HOME/velm, else
# $HOME/.local/share/velm. The same directory is the same player; a fresh one a new world.
# Its file is one of the kept names the resource update never writes (Classes/core/KeptFiles.h).
data=""
given=("$@")
for ((i = 0; i < ${#given[@]}; i++)); do
  case "${given[i]}" in
    --data-dir=*) data="${given[i]#--data-dir=}" ;;
    --data-dir) data="${given[i + 1]:-}"; i=$((i + 1)) ;;
    --frames | --screenshot | --res-dir | --login-server | --update-server) i=$((i + 1)) ;;
  esac
done
if [ -z "$data" ]; then
  if [[ "${XDG_DATA_HOME:-}" == /* ]]; then data="$XDG_DATA_HOME/velm"
  elif [[ "${HOME:-}" == /* ]]; then data="$HOME/.local/share/velm"
  else echo "run.sh: no data directory: neither XDG_DATA_HOME nor HOME is set; give --data-dir" >&2; exit 1
  fi
fi
[[ "$data" == /* ]] || data="$PWD/$data"
mkdir -p "$data"

ports="$(mktemp)"
# A new world's player is new (no character yet) unless VELM_NICKNAME names one; a kept world
# keeps its player.
build/release/tools/standin/velm_standin --login-port 0 --game-port 0 --http-port 0 \
  --res-dir "$PWD/assets" --nickname "${VELM_NICKNAME:-USER_1}" --state "$data/standin.state" >"$ports" &
standin=$!
trap 'kill "$standin" 2>/dev/null; wait "$standin" 2>/dev/null; rm -f "$ports"' EXIT
# First line: "velm_standin: login 127.0.0.1:P game 127.0.0.1:Q http 127.0.0.1:R"
for _ in $(seq 100); do
  if [ -s "$ports" ] || ! kill -0 "$standin" 2>/dev/null; then break; fi
  sleep 0.05
done
read -r _ _ login _ _ _ http <"$ports" || true
if [ -z "${login:-}" ] || [ -z "${http:-}" ]; then
  # A stand-in that stopped has said why on stderr (a world another run.sh keeps, a damaged
  # state file, a port in use).
  if kill -0 "$standin" 2>/dev/null; then
    echo "run.sh: the stand-in server did not start in time" >&2
  else
    status=0
    wait "$standin" || status=$?
    echo "run.sh: the stand-in server did not start (exit status $status, the reason above)" >&2
  fi
  exit 1
fi
build/release/app/velm "${args[@]}" --login-server "$login" --update-server "$http" "$@"
