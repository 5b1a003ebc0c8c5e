#!/usr/bin/env bash
# Builds in Release and runs every benchmark (or those matching $1).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release
for b in build-release/bench/bench_*; do
  [ -x "$b" ] || continue
  case "$b" in *"${1:-}"*) echo "== $(basename "$b")"; "$b" --benchmark_min_time=0.2 ;; esac
done
