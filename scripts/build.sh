#!/usr/bin/env bash
# build.sh DIR [cmake options...] [-- targets...]: configure DIR with Ninja and build.
# Ninja shows its progress ([done/total] and the file at hand): on one line
# that keeps changing in a terminal, a line per step otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
opts=(); targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
  opts+=("$1"); shift
done
if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "build: configuring $dir (a fresh folder fetches the SQLite3 Multiple Ciphers sources with npm pack first)"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVEL_WERROR=ON "${opts[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" --target "${targets[@]}"
else
  cmake --build "$dir"
fi
