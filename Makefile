# Jellyword: `make play` sets up, builds and starts the game; `make test` sets up, builds and runs
# every test. PRESET picks the build (release, debug, asan); ARGS go to the game; PREFIX is where
# `make install` puts it.

PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
ARGS   ?=
PREFIX ?= /usr/local

.PHONY: all setup configure build play test bench test-asan fuzz install package clean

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
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene_loader
	ctest --test-dir build/fuzz -R fuzz_ --output-on-failure

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cmake --build --preset $(PRESET) --target package

clean:
	rm -rf build
