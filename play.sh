#!/usr/bin/env bash
# ./play.sh GAME — play GAME at a table of your own against two computer
# players on this machine. Installs what is missing, builds the game (a
# normal build in build/play), starts the game server and the lobby program
# on the loopback address, and the lobby opens the table. Closing the table's
# window ends everything this script started.
#
# Games: landlord, mahjong, arena.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./play.sh GAME   (GAME: landlord, mahjong or arena)" >&2
  exit 2
}

GAME=${1:-}
EXTRA_SETS=()
case "$GAME" in
  landlord)
    CLIENT=landlord-client
    EDITION=main
    # Game type 7: the table talks to the game server itself over TCP.
    GAME_TYPE=7
    ;;
  mahjong)
    CLIENT=mahjong-client
    # The 2014 edition reaches the server only through the lobby's channel;
    # game type 1 is a coin game. Three computer players fill the table.
    EDITION=2014
    GAME_TYPE=1
    COMPUTERS=3
    ;;
  arena)
    # A coin-arena table: the arena landlord client talks to the server's
    # arena mode over TCP; 继续 after each hand deals the next one.
    CLIENT=landlord-arena-client
    EDITION=arena
    SERVER_GAME=arena
    EXTRA_SETS=(--set "RuleParmName=金币场(参)" --set MatchID=1 --set RoomType=3 --set GameName=arena)
    ;;
  *) usage ;;
esac

scripts/install-deps.sh

BUILD=build/play
JOBS=${JOBS:-$(nproc)}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF \
  "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "$CLIENT" game-server lobby

STAGE=$BUILD/stage
RUN=$(mktemp -d)
SERVER_PID=""
LOBBY_PID=""

# Each peer runs in a process group of its own (the lobby's holds the table
# it starts), so the end of the game takes down exactly what was started:
# asked to end first, made to a moment later.
cleanup() {
  trap - EXIT INT TERM
  local groups=()
  for pid in $LOBBY_PID $SERVER_PID; do
    groups+=("-$pid")
  done
  if ((${#groups[@]})); then
    kill -TERM -- "${groups[@]}" 2>/dev/null || true
    sleep 1
    kill -KILL -- "${groups[@]}" 2>/dev/null || true
  fi
  wait 2>/dev/null || true
  rm -rf "$RUN"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The game server on a free port of 127.0.0.1, two computer players seated.
mkfifo "$RUN/server.out"
setsid "$STAGE/game-server/game-server" --any-user --game "${SERVER_GAME:-$GAME}" --computers "${COMPUTERS:-2}" --port 0 \
  >"$RUN/server.out" 2>"$RUN/server.err" &
SERVER_PID=$!
exec 3<"$RUN/server.out"
PORT=""
while IFS= read -r -t 20 line <&3; do
  case "$line" in
    "port "*) PORT=${line#port }; break ;;
  esac
done
if [ -z "$PORT" ]; then
  echo "play.sh: the game server did not start:" >&2
  cat "$RUN/server.err" >&2
  exit 1
fi
# Keep reading the server's output so it never blocks on a full pipe.
cat <&3 >"$RUN/server.log" &
exec 3<&-

# The lobby starts the table for one person and stays its peer; it ends when
# the table's window closes.
setsid "$STAGE/lobby/lobby" --edition "$EDITION" --server-port "$PORT" \
  --set UserID=11 --set GameType="$GAME_TYPE" --set UserName=player \
  --set StationName=local --set RoomName=table-1 --set Sex=1 "${EXTRA_SETS[@]}" \
  --client "$STAGE/$CLIENT/$CLIENT" >"$RUN/lobby.log" 2>&1 &
LOBBY_PID=$!

echo "Playing $GAME on 127.0.0.1:$PORT; close the table's window to stop."
wait "$LOBBY_PID" || true
LOBBY_PID=""
