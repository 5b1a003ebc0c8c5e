#!/usr/bin/env bash
# Every test: the normal build (warnings as errors), a short kill soak of the
# progress store, AddressSanitizer with UndefinedBehaviorSanitizer,
# ThreadSanitizer for the threaded code, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-40}

step() { printf '\n== %s ==\n' "$*"; }

step "normal build"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs"

step "kill soak (${SOAK_KILLS:-100} kills)"
# The headless game killed at random moments; the save must stay whole.
build/tools/kill_soak/tovel-kill-soak --kills "${SOAK_KILLS:-100}"

step "address + undefined sanitizers"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTOVEL_SANITIZE=address,undefined -DTOVEL_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

step "thread sanitizer (threaded code)"
# The folders whose code runs on more than one thread. Only their test
# binaries are built here, so they run directly rather than through ctest
# (which would ask every registered binary for its tests).
# An entry LABEL:FILTER runs only the tests of that gtest filter: the
# front end's other tests share one process here (ctest gives each its own)
# and are not written for that; its threaded code is the start screen's. The
# overlays' threaded code is the hint's: the worker that waits for the
# searching copy and hands its answer to the main thread.
tsan_labels=(engine_core engine_services engine_assets game_store game_online "game_frontend:StartScene*" "game_overlays:Hint*")
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVEL_SANITIZE=thread -DTOVEL_BUILD_BENCH=OFF -- help >/dev/null
# The list is read whole first: grep -q in a pipe would end ninja early, and
# with pipefail that reads as "no such target".
known=$(ninja -C build-tsan -t targets all 2>/dev/null)
ran=0
for entry in "${tsan_labels[@]}"; do
  l=${entry%%:*}
  filter='*'
  [ "$entry" = "$l" ] || filter=${entry#*:}
  grep -q "^test_${l}:" <<<"$known" || continue
  cmake --build build-tsan --target "test_${l}"
  bin=$(find build-tsan/tests -name "test_${l}" -type f -perm -u+x -print -quit)
  echo "tsan: $bin ($filter)"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$bin" --gtest_brief=1 --gtest_filter="$filter"
  ran=$((ran + 1))
done
# A stage that silently ran nothing would look like a pass.
[ "$ran" -eq "${#tsan_labels[@]}" ] || { echo "tsan: only $ran of ${#tsan_labels[@]} test binaries found"; exit 1; }

step "fuzz targets (${fuzz_seconds}s each)"
scripts/fuzz.sh "$fuzz_seconds"

echo
echo "all tests passed"
