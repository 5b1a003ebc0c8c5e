#!/bin/sh
# Launch to title on the desktop host: starts build/app/desktop/tovel on a
# fresh data directory (no display needed: SDL's dummy video driver) and
# prints the seconds until the start screen has built its title. The logo
# alone stays 2 s.
#   bench/desktop_launch_to_title.sh [build dir] [runs]
build=${1:-build}
runs=${2:-3}
i=0
while [ "$i" -lt "$runs" ]; do
    data=$(mktemp -d)
    start=$(date +%s.%N)
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$build/app/desktop/tovel" --data-dir "$data/" --frames 600 2>&1 |
        while IFS= read -r line; do
            case "$line" in
                *"============= count"*) echo "launch to title: $(echo "$(date +%s.%N) - $start" | bc) s" ;;
            esac
        done
    rm -rf "$data"
    i=$((i + 1))
done
