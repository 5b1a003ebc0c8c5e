# The two commands of the README: `make play` and `make test`. Both install
# what is missing (Debian packages), configure and build on their own.
JOBS ?= $(shell nproc)

.PHONY: play test test-fast soak setup build bench fuzz-long clean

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

bench: setup
	@scripts/bench.sh

# Every fuzz target for FUZZ_SECONDS (default 600) each, two at a time.
FUZZ_SECONDS ?= 600
fuzz-long: setup
	@scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-tsan build-fuzz
