#!/usr/bin/env bash
# play.sh without a build: its --help agrees with the games it opens and with
# the README, and the dated logs it keeps hold only the run's own lines; the
# startup benchmark's report says plainly whether each figure meets its goal.
# Usage: PlayScriptTest.sh SOURCE_DIR (help|dated-logs|startup-report)
set -euo pipefail
SRC=$1
cd "$SRC"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

case "$2" in
  help)
    help=$(./play.sh --help)
    # Every game that select_game knows is listed, and no other.
    games=$(sed -n '/^select_game()/,/^}/p' play.sh | sed -n 's/^    \([a-z-]*\))$/\1/p')
    [ -n "$games" ] || fail "no games found in play.sh"
    for g in $games; do
      grep -qE "^  (GAME   )? *$g  " <<<"$help" || fail "--help does not list $g"
      grep -q "\`$g\`" README.md || fail "the README does not name $g"
    done
    listed=$(sed -n 's/^  \(GAME   \)\? *\([a-z-]*\)  .*/\2/p' <<<"$help" | grep -v '^$' || true)
    [ "$(sort <<<"$listed")" = "$(sort <<<"$games")" ] || fail "--help lists: $listed; play.sh opens: $games"
    # The arena kinds with no entry: said in --help as built but not opened
    # here, as the README says it; neither calls them unbuilt.
    grep -q "says which arena kinds it has no" README.md || fail "the README no longer points to --help"
    grep -q "^The arena's other kinds (free arena, points cycle, knockout) are built and" <<<"$help" \
      || fail "--help does not name the arena kinds it has no entry for"
    grep -q "arena kinds (free arena, points cycle, knockout) run against the local" README.md \
      || fail "the README's word on the arena kinds changed"
    ! grep -qi "not built" <<<"$help" || fail "--help calls something not built"
    # An unknown game shows the same list and fails.
    if out=$(./play.sh nonesuch 2>&1); then fail "an unknown game was accepted"; fi
    grep -q "unknown game: nonesuch" <<<"$out" || fail "no word about the unknown game"
    ;;
  startup-report)
    # PAINT_MS RSS_KB, then the two figures as the report must print them.
    while IFS='|' read -r paint rss paint_says memory_says; do
      out=$(bench/startup.sh --report client "$paint" "$rss") || fail "no report for $paint $rss"
      grep -qxF "client: start to first painted table: $paint_says" <<<"$out" || fail "paint $paint: $out"
      grep -qxF "client: resident memory after one hand: $memory_says" <<<"$out" || fail "memory $rss: $out"
    done <<'CASES'
420|82842|420 ms (goal < 500 ms): meets the goal|80.9 MB (goal < 80 MB): MISSES the goal
500|81919|500 ms (goal < 500 ms): MISSES the goal|79.9 MB (goal < 80 MB): meets the goal
499|81920|499 ms (goal < 500 ms): meets the goal|80.0 MB (goal < 80 MB): MISSES the goal
CASES
    # A benchmark that gave no figure fails rather than printing a blank.
    if bench/startup.sh --report client "" 81000 >/dev/null 2>&1; then fail "a missing figure was reported"; fi
    ;;
  dated-logs)
    . scripts/dated-logs.sh
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    stage=$work/stage logs=$work/logs
    mkdir -p "$stage/game-server/log-game-server" "$stage/lobby/log-lobby" "$stage/client/log-client" "$logs"
    printf 'earlier run 1\r\nearlier run 2\r\n' >"$stage/game-server/log-game-server/2026-01-02.log"
    printf 'yesterday\r\n' >"$stage/lobby/log-lobby/2026-01-01.log"
    printf 'an old long file, cut since\r\n' >"$stage/client/log-client/2026-01-02.log"
    dated_logs_mark "$work/marks" "$stage" game-server lobby client
    # The run: the server adds to today's file, the lobby begins a new day,
    # the client's file is begun anew (shorter than before).
    printf 'this run\r\n' >>"$stage/game-server/log-game-server/2026-01-02.log"
    printf 'this run, new day\r\n' >"$stage/lobby/log-lobby/2026-01-02.log"
    printf 'new\r\n' >"$stage/client/log-client/2026-01-02.log"
    dated_logs_collect "$work/marks" "$stage" "$logs" game-server lobby client
    [ "$(cat "$logs/game-server-dated.log")" = $'this run\r' ] \
      || fail "server: $(cat -A "$logs/game-server-dated.log")"
    [ "$(cat "$logs/lobby-dated.log")" = $'this run, new day\r' ] || fail "lobby: $(cat -A "$logs/lobby-dated.log")"
    [ "$(cat "$logs/client-dated.log")" = $'new\r' ] || fail "client: $(cat -A "$logs/client-dated.log")"
    # A program that wrote nothing in the run leaves no file.
    rm "$logs"/*.log
    dated_logs_mark "$work/marks" "$stage" game-server lobby client
    dated_logs_collect "$work/marks" "$stage" "$logs" game-server lobby client
    [ -z "$(ls "$logs")" ] || fail "unchanged logs were copied: $(ls "$logs")"
    ;;
  *) fail "unknown case $2" ;;
esac
echo "passed"
