# Jellyword: `make play` sets up, builds and starts the game; `make test` sets up, builds and runs
# every test. PRESET picks the build (release, debug, asan); ARGS go to the game.

PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
ARGS   ?=

.PHONY: all setup configure build play test bench test-asan fuzz clean

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./$(BUILD)/jellyword $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

test-asan:
	@$(MAKE) --no-print-directory PRESET=asan test

fuzz: setup
	@if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz; fi
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene_loader fuzz_replay_reader
	ctest --test-dir build/fuzz -R fuzz_ --output-on-failure

clean:
	rm -rf build
