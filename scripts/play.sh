#!/usr/bin/env bash
# The game's main job: the desktop window where there is a display. Without
# one, the headless host plays level 1's solution and writes a screenshot of
# its last frame (until the game has levels: the engine demo), and says what
# it did.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
tovel=build/app/desktop/tovel
headless=build/app/headless/tovel-headless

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
  if state=$("$headless" run --level 1 --taps "$solution" --until-decided 2>/dev/null); then
    frames=$(printf '%s\n' "$state" | sed -n 's/^{"level": [0-9]*, "frames": \([0-9]*\),.*/\1/p')
    won=$(printf '%s\n' "$state" | sed -n 's/.*"ispass": \(1\|true\).*/won/p')
    echo "play: level 1 replayed from $solution: ${won:-not won} after ${frames:-?} frames"
    echo "play: final state: $state"
    if [ -n "$frames" ] && "$headless" screenshot --level 1 --taps "$solution" --frames "$frames" --out "$shot" 2>/dev/null; then
      echo "play: screenshot of the last frame: $shot"
    fi
    exit 0
  fi
  echo "play: level 1 cannot be played headless yet; showing the engine demo instead"
fi
shot=build/play-demo.png
"$headless" demo --frames 180 --taps app/headless/demo.taps --out "$shot" 2>/dev/null
echo "play: the engine demo ran 180 frames (3 s of play) with the taps of app/headless/demo.taps"
