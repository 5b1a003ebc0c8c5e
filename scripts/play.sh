#!/usr/bin/env bash
# The game's main job: the desktop window where there is a display. Without
# one, the headless host plays level 1's solution and writes a screenshot of
# its last frame (until the game has levels: the engine demo), and says what
# it did.
set -euo pipefail
cd "$(dirname "$0")/.."
tovel=build/app/desktop/tovel
headless=build/app/headless/tovel-headless
# Only the two hosts and the asset pack: the tests and benchmarks are built by
# `make test`.
if [ ! -x "$tovel" ] || [ ! -x "$headless" ]; then
  echo "play: building the game in build/ (the two hosts and the asset pack, about 190 steps;" \
       "a fresh folder takes a few minutes, later runs rebuild only what changed)"
fi
scripts/build.sh build -- tovel tovel-headless assets

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$tovel" ]; then
  set +e
  "$tovel" "$@"
  rc=$?
  set -e
  [ "$rc" -ne 3 ] && exit "$rc" # 3: the window could not open after all
fi

echo "play: no display here, so the game plays headless ($headless)"
solution=assets/levels/1.taps
if [ -f "$solution" ]; then
  shot=build/play-level1.png
  set +e
  state=$("$headless" run --level 1 --taps "$solution" --until-decided 2>/dev/null)
  rc=$?
  set -e
  # The exit code says the outcome (app/headless/RUN_JSON.md).
  case $rc in 0) outcome=won ;; 3) outcome=lost ;; 4) outcome=undecided ;; *) outcome= ;; esac
  if [ -n "$outcome" ]; then
    frames=$(printf '%s\n' "$state" | sed -n 's/^{"level": [0-9]*, "frames": \([0-9]*\),.*/\1/p')
    echo "play: level 1 replayed from $solution: $outcome after ${frames:-?} frames"
    echo "play: final state (fields: app/headless/RUN_JSON.md): $state"
    if [ -n "$frames" ] && "$headless" screenshot --level 1 --taps "$solution" --frames "$frames" --out "$shot" >/dev/null 2>&1; then
      echo "play: screenshot of the last frame: $shot"
    fi
    exit 0
  fi
  echo "play: level 1 cannot be played headless yet; showing the engine demo instead"
fi
shot=build/play-demo.png
"$headless" demo --frames 180 --taps app/headless/demo.taps --out "$shot" 2>/dev/null
echo "play: the engine demo ran 180 frames (3 s of play) with the taps of app/headless/demo.taps"
