#!/usr/bin/env bash
# Measures the landlord client: the time from its start to the first painted
# table, and its resident memory after one whole hand, offscreen against the
# game server on 127.0.0.1 with two computer players. Builds what it needs
# in build/play (the optimised build play.sh uses, no sanitizers). Goals:
# under 0.5 s, under 80 MB.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/play
JOBS=${JOBS:-$(nproc)}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=ON \
  "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target landlord-startup game-server >/dev/null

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
"$BUILD/stage/game-server/game-server" --any-user --game landlord --computers 2 --computer-delay-ms 20 \
  --port 0 >"$RUN/server.out" 2>/dev/null &
SERVER_PID=$!
exec 3<"$RUN/server.out"
PORT=""
while IFS= read -r -t 20 line <&3; do
  case "$line" in "port "*) PORT=${line#port }; break ;; esac
done
[ -n "$PORT" ] || { echo "landlord-startup: the game server did not start" >&2; exit 1; }
cat <&3 >/dev/null &
exec 3<&-

OUT=$(QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$BUILD/bench/landlord-startup" --port "$PORT")
echo "$OUT"
paint=$(echo "$OUT" | awk '/^first-paint-ms/ {print $2}')
rss=$(echo "$OUT" | awk '/^rss-after-hand-kb/ {print $2}')
echo "start to first painted table: ${paint} ms (goal < 500 ms)"
echo "resident memory after one hand: $((rss / 1024)) MB (goal < 80 MB)"
