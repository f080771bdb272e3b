#!/usr/bin/env bash
# play.sh without a build: its --help agrees with the games it opens and with
# the README, and the dated logs it keeps hold only the run's own lines.
# Usage: PlayScriptTest.sh SOURCE_DIR (help|dated-logs)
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
    # What is not built yet: said in --help, as the README says it is.
    grep -q "lists the games and what is not built yet" README.md || fail "the README no longer says so"
    grep -q "^Not built yet: the arena's other kinds (free arena, points cycle, knockout)" <<<"$help" \
      || fail "--help does not say what is not built"
    grep -q "arena kinds (free arena, points cycle, knockout)" README.md \
      || fail "the README's list of what is not built changed"
    # An unknown game shows the same list and fails.
    if out=$(./play.sh nonesuch 2>&1); then fail "an unknown game was accepted"; fi
    grep -q "unknown game: nonesuch" <<<"$out" || fail "no word about the unknown game"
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
