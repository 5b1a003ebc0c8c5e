#!/usr/bin/env bash
# The game's main job: the desktop window where there is a display, the
# headless host playing a level otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
if [ -x build/app/desktop/tovel ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/desktop/tovel "$@"
fi
if [ -x build/app/headless/tovel-headless ]; then
  exec scripts/play-headless.sh "$@"
fi
echo "play: the game is not built yet; running the engine's headless demo instead"
exec build/app/demo/tovel-demo "$@"
