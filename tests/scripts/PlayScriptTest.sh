#!/usr/bin/env bash
# play.sh without a build: its --help agrees with the games it opens and with
# the README.
# Usage: PlayScriptTest.sh SOURCE_DIR help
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
  *) fail "unknown case $2" ;;
esac
echo "passed"
