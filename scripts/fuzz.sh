#!/usr/bin/env bash
# fuzz.sh [SECONDS [NAME...]]: builds every fuzz target with clang and
# libFuzzer and runs each (or those whose name contains one of the NAMEs) for
# SECONDS (default: $FUZZ_SECONDS, else 40) on a scratch copy of its committed
# seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-40}}
shift $(( $# > 0 ? 1 : 0 ))
only=("$@")
if ! ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "no fuzz targets"; exit 0
fi
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVEL_FUZZ=ON \
  -DTOVEL_BUILD_BENCH=OFF -DTOVEL_WERROR=OFF -- help >/dev/null
targets=$(ninja -C build-fuzz -t targets all | sed -n 's/^\(fuzz_[a-z0-9_]*\): phony$/\1/p' | sort -u)
[ -n "$targets" ] || { echo "no fuzz targets configured"; exit 0; }
cmake --build build-fuzz --target $targets
mkdir -p build-fuzz/runs
pids=()
for t in $targets; do
  name=${t#fuzz_}
  if [ ${#only[@]} -gt 0 ]; then
    wanted=0
    for o in "${only[@]}"; do case "$name" in *"$o"*) wanted=1 ;; esac; done
    [ $wanted = 1 ] || continue
  fi
  work=build-fuzz/runs/$name
  rm -rf "$work"; mkdir -p "$work/corpus" "$work/artifacts"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/corpus/"
  dict=(); [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  ( ./build-fuzz/fuzz/"$t" "$work/corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$work/artifacts/" \
      >"$work/log.txt" 2>&1 && echo "fuzz $name: ok" ) || { echo "fuzz $name: FAILED"; tail -40 "$work/log.txt"; exit 1; } &
  pids+=($!)
  # Two at a time: CI machines have two cores.
  if [ ${#pids[@]} -ge 2 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p"; done
