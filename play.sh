#!/usr/bin/env bash
# ./play.sh GAME [NAME] — play GAME at a table of your own against computer
# players on this machine. Installs what is missing, builds the game (a
# normal build in build/play), starts the game server and the lobby program
# on the loopback address, and the lobby opens the table. Closing the table's
# window ends everything this script started; a table that ends any other way
# is reported in one line and the script fails. The logs of the last run stay
# in build/play/logs/.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat <<'EOF'
usage: ./play.sh GAME [NAME]
       ./play.sh --help

Plays GAME at a table of your own against computer players on this machine:
installs the Debian packages that are missing, builds the game (the first
build takes a while, later starts take seconds), starts the game server and
the lobby on 127.0.0.1, and the table opens in a window. Close the window
to stop.

  GAME   landlord  a landlord table, you against two computer players
         arena     the coin arena (金币场) of the landlord table, you against
                   two computer players
         mahjong   a mahjong table, you against three computer players
         climb     a climbing table, you and the seat opposite against two
  NAME   the name you play under, without spaces, at most 20 bytes in GBK
         (10 Chinese characters); default: your login name

The arena's other kinds (free arena, points cycle, knockout) are built and
played against the game server in the tests, but no GAME opens them here.

Needs a display (DISPLAY or WAYLAND_DISPLAY). The logs of the last run stay
in build/play/logs/.
EOF
}

die() {
  echo "play.sh: $*" >&2
  exit 1
}

# One case per game: the client program, the edition of its command line,
# the game type the lobby gives it, the game the server runs and how many
# computer players fill the other seats.
select_game() {
  CLIENT="" EDITION="" GAME_TYPE="" SERVER_GAME="" COMPUTERS=""
  EXTRA_SWITCHES=()
  case "$1" in
    landlord)
      # Game type 7: the table talks to the game server itself over TCP.
      CLIENT=landlord-client EDITION=main GAME_TYPE=7 SERVER_GAME=landlord COMPUTERS=2
      ;;
    mahjong)
      # The 2014 edition reaches the server only through the lobby's channel;
      # game type 1 is a coin game.
      CLIENT=mahjong-client EDITION=2014 GAME_TYPE=1 SERVER_GAME=mahjong COMPUTERS=3
      ;;
    climb)
      # As mahjong: through the lobby's channel, a coin game.
      CLIENT=climb-client EDITION=2014 GAME_TYPE=1 SERVER_GAME=climb COMPUTERS=3
      ;;
    arena)
      # The coin arena: the table talks to the game server itself over TCP,
      # in the arena's numbering; the kind is chosen by its name.
      CLIENT=landlord-arena-client EDITION=arena GAME_TYPE=0 SERVER_GAME=arena COMPUTERS=2
      EXTRA_SWITCHES=(--set "RuleParmName=金币场(参)" --set MatchID=1 --set RoomType=1 --set GameName=竞技场)
      ;;
    *) return 1 ;;
  esac
}

for arg in "$@"; do
  case "$arg" in
    -h | --help)
      usage
      exit 0
      ;;
  esac
done
if (($# < 1 || $# > 2)); then
  usage >&2
  exit 2
fi
GAME=$1
if ! select_game "$GAME"; then
  echo "play.sh: unknown game: $GAME" >&2
  usage >&2
  exit 2
fi

NAME=${2:-${USER:-$(id -un)}}
case "$NAME" in
  "" | *[[:space:]]* | *[[:cntrl:]]*) die "the name must be one word without spaces: '$NAME'" ;;
esac
if ! NAME_BYTES=$(printf '%s' "$NAME" | iconv -f UTF-8 -t GBK 2>/dev/null | wc -c); then
  die "the name cannot be written in GBK: '$NAME'"
fi
((NAME_BYTES <= 20)) || die "the name is too long ($NAME_BYTES bytes in GBK, at most 20): '$NAME'"

# The table is a window: without a display there is nothing to play on, and
# no reason to build first.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  die "no display: neither DISPLAY nor WAYLAND_DISPLAY is set, and the table needs a window (run it in a desktop session)"
fi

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
# The logs of this run replace those of the last one.
LOGS=$BUILD/logs
rm -rf "$LOGS"
mkdir -p "$LOGS"
RUN=$(mktemp -d)
SERVER_PID=""
LOBBY_PID=""

# The programs' own dated logs (beside each program) hold every run of the
# day: only what this run writes to them joins the others.
. scripts/dated-logs.sh
dated_logs_mark "$RUN/dated-marks" "$STAGE" game-server lobby "$CLIENT"
collect_dated_logs() {
  dated_logs_collect "$RUN/dated-marks" "$STAGE" "$LOGS" game-server lobby "$CLIENT"
}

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
  collect_dated_logs
  rm -rf "$RUN"
}
trap cleanup EXIT
trap 'echo "play.sh: interrupted; logs: $LOGS/" >&2; exit 130' INT TERM

# The game server on a free port of 127.0.0.1, the computer players seated.
mkfifo "$RUN/server.out"
setsid "$STAGE/game-server/game-server" --any-user --game "$SERVER_GAME" --computers "$COMPUTERS" \
  --port 0 --nickname "11=$NAME" --log "$LOGS/server-messages.log" \
  >"$RUN/server.out" 2>>"$LOGS/server.log" &
SERVER_PID=$!
exec 3<"$RUN/server.out"
PORT=""
while IFS= read -r -t 20 line <&3; do
  case "$line" in
    "port "*) PORT=${line#port }; break ;;
  esac
done
if [ -z "$PORT" ]; then
  echo "play.sh: the game server did not start; logs: $LOGS/" >&2
  tail -n 5 "$LOGS/server.log" >&2
  exit 1
fi
# Keep reading the server's output so it never blocks on a full pipe.
cat <&3 >>"$LOGS/server.log" &
exec 3<&-

# The lobby starts the table for one person and stays its peer; it ends when
# the table's program ends, with its exit status.
setsid "$STAGE/lobby/lobby" --edition "$EDITION" --server-port "$PORT" \
  --set UserID=11 --set GameType="$GAME_TYPE" --set UserName="$NAME" \
  --set StationName=local --set RoomName=table-1 --set Sex=1 --set RankFold=1 "${EXTRA_SWITCHES[@]}" \
  --client "$STAGE/$CLIENT/$CLIENT" --client-output "$LOGS/client.log" >"$LOGS/lobby.log" 2>&1 &
LOBBY_PID=$!

echo "Playing $GAME as $NAME on 127.0.0.1:$PORT; close the table's window to stop."
set +e
wait -n "$LOBBY_PID" "$SERVER_PID"
STATUS=$?
set -e
if ! kill -0 "$SERVER_PID" 2>/dev/null; then
  SERVER_PID=""
  die "the game server went away (exit status $STATUS), so the table cannot go on; logs: $LOGS/"
fi
LOBBY_PID=""
case "$STATUS" in
  0)
    echo "The table was closed; logs: $LOGS/"
    exit 0
    ;;
esac
# The table's program says why it ended in one line; failing that, the
# lobby's last word.
WHY=$(grep -h '^table ended: ' "$LOGS/client.log" 2>/dev/null | tail -n 1 || true)
if grep -qiE 'could not connect to display|no Qt platform plugin could be initialized' "$LOGS/client.log" 2>/dev/null; then
  WHY="no display: the table's window cannot open on '${DISPLAY:-${WAYLAND_DISPLAY:-}}'"
elif [ -z "$WHY" ] && [ "$STATUS" = 70 ]; then
  WHY="the table's program crashed"
elif [ -z "$WHY" ]; then
  WHY="the table ended unexpectedly: $(tail -n 1 "$LOGS/lobby.log" 2>/dev/null || echo "exit status $STATUS")"
fi
die "$WHY; logs: $LOGS/"
