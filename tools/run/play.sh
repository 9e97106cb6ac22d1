#!/usr/bin/env bash
# Starts the loopback stand-in servers (login, game and update server on free ports) and then
# the client, pointed at them; the stand-in stops when the client ends, and both end when this
# script ends, however it ends. --help (or -h) only prints velm's usage. run.sh calls it once it
# has built both programs; the tests call it with theirs.
#
# usage: play.sh VELM STANDIN ASSETS [ARGS...]   (ARGS go to velm)
# Relative paths among ARGS (--screenshot, --data-dir ...) are taken from the directory it was
# started in. It exits with velm's status, also when Ctrl-C ended the run.
set -euo pipefail
velm=$1 standin_bin=$2 assets=$3
shift 3
args=(--res-dir "$assets")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then args+=(--window); fi

# The stand-in keeps its world (accounts and player) in the client's data directory, found as
# velm finds it: the last --data-dir among the arguments, else $XDG_DATA_HOME/velm, else
# $HOME/.local/share/velm. The same directory is the same player; a fresh one a new world.
# Its file is one of the kept names the resource update never writes (Classes/core/KeptFiles.h).
data="" help=""
given=("$@")
for ((i = 0; i < ${#given[@]}; i++)); do
  case "${given[i]}" in
    --help | -h) help=1 ;;
    --data-dir=*) data="${given[i]#--data-dir=}" ;;
    --data-dir) data="${given[i + 1]:-}"; i=$((i + 1)) ;;
    --frames | --screenshot | --res-dir | --login-server | --update-server) i=$((i + 1)) ;;
  esac
done
# Asked for its usage, velm prints it and starts nothing: no stand-in, no data directory.
if [ -n "$help" ]; then exec "$velm" "${args[@]}" "$@"; fi
if [ -z "$data" ]; then
  if [[ "${XDG_DATA_HOME:-}" == /* ]]; then data="$XDG_DATA_HOME/velm"
  elif [[ "${HOME:-}" == /* ]]; then data="$HOME/.local/share/velm"
  else echo "run.sh: no data directory: neither XDG_DATA_HOME nor HOME is set; give --data-dir" >&2; exit 1
  fi
fi
[[ "$data" == /* ]] || data="$PWD/$data"
mkdir -p "$data"

ports="$(mktemp)"
standin=""
# Ctrl-C reaches the stand-in too, which may have left already: the stop below must not turn
# the game's clean end into a failure.
stop_standin() {
  local status=$?
  if [ -n "$standin" ]; then
    kill "$standin" 2>/dev/null || true
    wait "$standin" 2>/dev/null || true
  fi
  rm -f "$ports"
  exit "$status"
}
trap stop_standin EXIT
# A new world's player is new (no character yet) unless VELM_NICKNAME names one; a world the
# data directory already holds keeps its player, whatever VELM_NICKNAME says.
"$standin_bin" --login-port 0 --game-port 0 --http-port 0 \
  --res-dir "$assets" --nickname "${VELM_NICKNAME:-USER_1}" --state "$data/standin.state" >"$ports" &
standin=$!
# First line, once it serves: "velm_standin: login 127.0.0.1:P game 127.0.0.1:Q http 127.0.0.1:R".
# It judges its whole world file first (a few seconds for the largest it takes), so this waits
# for that line for as long as the stand-in runs, however long that is.
until [ -s "$ports" ] || ! kill -0 "$standin" 2>/dev/null; do
  sleep 0.05
done
read -r _ _ login _ _ _ http <"$ports" || true
if [ -z "${login:-}" ] || [ -z "${http:-}" ]; then
  # A stand-in that stopped has said why on stderr (a world another run.sh keeps, a damaged
  # state file, a port in use).
  status=0
  wait "$standin" || status=$?
  standin=""
  echo "run.sh: the stand-in server did not start (exit status $status, the reason above)" >&2
  exit 1
fi
# The game ends with this script, as the stand-in does, also when the script is killed outright.
VELM_LAUNCHER_PID=$$ "$velm" "${args[@]}" --login-server "$login" --update-server "$http" "$@"
