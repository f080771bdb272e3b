#!/usr/bin/env bash
# bench/startup.sh PROGRAM — measures a client program (landlord-client, ...):
# the time from its start to the first painted table, and its resident
# memory after one whole hand, offscreen, started by a lobby as the lobby
# program starts it, against the game server on 127.0.0.1 with its computer
# players. Builds what it needs in build/play (the optimised build play.sh
# uses, no sanitizers). Goals: under 0.5 s, under 80 MB.
set -euo pipefail
cd "$(dirname "$0")/.."

# report PROGRAM PAINT_MS RSS_KB: the two figures against their goals. Memory
# has one decimal, cut rather than rounded, so a figure that misses its goal
# never prints as one that meets it; each line says whether its goal is met.
report() {
  local program=$1 paint=$2 rss=$3
  [[ "$paint" =~ ^[0-9]+$ && "$rss" =~ ^[0-9]+$ ]] || {
    echo "startup.sh: the benchmark gave no figures" >&2
    return 1
  }
  verdict() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v < goal) ? "meets the goal" : "MISSES the goal" }'; }
  echo "$program: start to first painted table: ${paint} ms (goal < 500 ms): $(verdict "$paint" 500)"
  echo "$program: resident memory after one hand: $(awk -v kb="$rss" 'BEGIN { printf "%.1f", int(kb * 10 / 1024) / 10 }') MB" \
    "(goal < 80 MB): $(verdict "$rss" $((80 * 1024)))"
}
if [ "${1:-}" = "--report" ]; then
  shift
  report "$@"
  exit
fi

PROGRAM=${1:-}
if [ -z "$PROGRAM" ]; then
  echo "usage: bench/startup.sh PROGRAM   (e.g. landlord-client)" >&2
  exit 2
fi

BUILD=build/play
JOBS=${JOBS:-$(nproc)}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=ON \
  "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target startup-bench game-server >/dev/null
BENCH=$BUILD/bench/startup-bench

# What the server deals for this program, and how many computer players sit.
read -r _ GAME _ COMPUTERS < <(QT_QPA_PLATFORM=offscreen "$BENCH" "$PROGRAM" --describe)

RUN=$(mktemp -d)
SERVER_PID=""
cleanup() {
  if [ -n "$SERVER_PID" ]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  rm -rf "$RUN"
}
trap cleanup EXIT

mkfifo "$RUN/server.out"
"$BUILD/stage/game-server/game-server" --any-user --game "$GAME" --computers "$COMPUTERS" \
  --computer-delay-ms 20 --port 0 >"$RUN/server.out" 2>/dev/null &
SERVER_PID=$!
exec 3<"$RUN/server.out"
PORT=""
while IFS= read -r -t 20 line <&3; do
  case "$line" in "port "*) PORT=${line#port }; break ;; esac
done
[ -n "$PORT" ] || { echo "startup.sh: the game server did not start" >&2; exit 1; }
cat <&3 >/dev/null &
exec 3<&-

OUT=$(QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$BENCH" "$PROGRAM" --port "$PORT")
echo "$OUT"
paint=$(echo "$OUT" | awk '/^first-paint-ms/ {print $2}')
rss=$(echo "$OUT" | awk '/^rss-after-hand-kb/ {print $2}')
report "$PROGRAM" "$paint" "$rss"
