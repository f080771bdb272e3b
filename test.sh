#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test; then, when clang is there,
# builds the fuzz targets and gives each a short bounded run. Both builds keep
# line tables only (-g1): sanitizer reports keep file and line, builds stay quick.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

JOBS=$(nproc)
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

BUILD=build/test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-O1 -g1" "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300

# Fuzz targets: a short bounded run of each, when clang is on the machine.
if command -v clang++ >/dev/null 2>&1 && [ -f tests/fuzz/CMakeLists.txt ]; then
  FUZZ=build/fuzz
  cmake -S . -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_FUZZ=ON -DGAME_BUILD_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-O1 -g1" "${LAUNCHER[@]}" >/dev/null
  cmake --build "$FUZZ" -j "$JOBS" --target fuzz_all
  # A short bounded run each; a small machine gets shorter runs so the whole
  # script stays well inside CI's time (FUZZ_SECONDS sets a longer one).
  if [ "$JOBS" -ge 4 ]; then DEFAULT_FUZZ=20; else DEFAULT_FUZZ=8; fi
  SECONDS_EACH=${FUZZ_SECONDS:-$DEFAULT_FUZZ}
  for f in "$FUZZ"/fuzzers/*; do
    # Programs only: a folder there (a target's log folder) is no target.
    [ -f "$f" ] && [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="tests/fuzz/corpus/$name"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "fuzz: $name for ${SECONDS_EACH}s"
    "$f" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$work.log" 2>&1 || {
      tail -n 60 "$work.log"; echo "fuzz: $name failed"; exit 1; }
    rm -rf "$work" "$work.log"
  done
fi
echo "test.sh: all tests passed"
