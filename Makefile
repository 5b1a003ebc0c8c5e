# The two commands of the README: `make play` and `make test`. Both install
# what is missing (Debian packages), configure and build on their own.
JOBS ?= $(shell nproc)

.PHONY: play test test-fast soak setup build bench fuzz-long verify-solver clean

setup:
	@scripts/setup.sh

build: setup
	@scripts/build.sh build

play: setup
	@scripts/play.sh

test: setup
	@scripts/test-all.sh

# Only the normal build and its tests, for the edit-compile-test loop.
test-fast: build
	ctest --test-dir build --output-on-failure -j$(JOBS)

# The long kill soak of the progress store (make soak KILLS=5000).
KILLS ?= 1000
soak: build
	build/tools/kill_soak/tovel-kill-soak --kills $(KILLS)

# Every shipped level's solution replayed, and beside it the solver's best
# found within SOLVER_BUDGET seconds (default 60) a level; fails when a
# solution does not win in time or the solver finds no win for a level.
SOLVER_BUDGET ?= 60
verify-solver: build
	@build/app/headless/tovel-headless verify-levels --solver-budget $(SOLVER_BUDGET) > build/verify-solver.txt; rc=$$?; \
	  cat build/verify-solver.txt; \
	  if grep -q "solver: no win\|solver: the search failed" build/verify-solver.txt; then echo "verify-solver: the solver found no win for a level"; exit 1; fi; \
	  exit $$rc

bench: setup
	@scripts/bench.sh

# Every fuzz target for FUZZ_SECONDS (default 600) each, two at a time.
FUZZ_SECONDS ?= 600
fuzz-long: setup
	@scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-tsan build-fuzz
