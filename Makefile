# Jellyword: `make play` sets up, builds and starts the game; `make test` sets up, builds and runs
# every test. PRESET picks the build (release, debug, asan); ARGS go to the game; PREFIX is where
# `make install` puts it. `make web` builds the game for browsers into build/web; `make serve-web`
# serves it (HOST, PORT). `make content` regenerates every generated content file (content/README.md).

PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
ARGS   ?=
PREFIX ?= /usr/local
WEB    := build/web
HOST   ?= 127.0.0.1
PORT   ?= 8080

.PHONY: all setup configure build play test bench bench-web test-asan fuzz install package web serve-web content clean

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

# The C++ files changed since the tree was formatted, formatted as .clang-format says.
format: setup
	@bash scripts/check-format.sh --fix

test-asan:
	@$(MAKE) --no-print-directory PRESET=asan test

fuzz: setup
	@if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz; fi
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene_loader fuzz_replay_reader
	ctest --test-dir build/fuzz -R fuzz_ --output-on-failure

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cmake --build --preset $(PRESET) --target package

# The browser build takes its sounds from the desktop build's generator.
web: configure
	@bash scripts/web-setup.sh
	@cmake --build --preset $(PRESET) -j $(JOBS) --target sounds
	@if [ ! -f $(WEB)/build.ninja ]; then emcmake cmake -S . -B $(WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DJW_NATIVE_SOUNDS=$(CURDIR)/$(BUILD)/generated/sounds >/dev/null; fi
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS)
	@echo "web: build/web/jellyword.html is ready; make serve-web opens it at http://$(HOST):$(PORT)/jellyword.html"

serve-web: web
	@echo "HOST=0.0.0.0 lets a phone on this network in"
	@node tests/web/serve.mjs $(WEB) --host $(HOST) --port $(PORT)

# The browser build's figures beside the native game bench's.
bench-web: web build
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS) --target bench_game_web
	@node bench/web/bench_web.mjs

# Every generated file, from the generators in tools/content, in the order they build on each other.
content: setup
	@python3 -m tools.content

clean:
	rm -rf build
