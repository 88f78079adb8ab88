# Murkhold's commands. The builds themselves are CMake presets (CMakePresets.json), so `cmake --preset X`
# or an IDE gets the same ones; this file adds the order: packages, configure, build, run.
SHELL := /bin/bash
.SHELLFLAGS := -euo pipefail -c
.DEFAULT_GOAL := help

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Ninja when the machine has it, make otherwise (a build folder keeps the generator it was made with).
ifneq ($(shell command -v ninja 2>/dev/null),)
export CMAKE_GENERATOR ?= Ninja
endif

# CI builds a fresh clone in another folder of the same machine: with paths made relative to the clone
# and the working directory left out of the hash, ccache reuses the objects of earlier builds.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

PLAY_SECONDS ?= 10
SERVE_PORT ?= 8080
BENCH_ARGS ?=
BENCH_SOURCES := $(wildcard bench/*.cpp)

# Configure (cheap when nothing changed) and build one preset.
define build_preset
cmake --preset $(1) --log-level=WARNING
cmake --build --preset $(1) -j $(JOBS)
endef

.PHONY: help deps build test test-sanitize wasm-check web serve test-web bench play clean

help:
	@echo "make deps           install the Debian packages the project needs (sudo when not root)"
	@echo "make build          deps, then build game, tests and benchmarks into build/ (game: build/murkhold)"
	@echo "make test           deps, build, run every test with ctest"
	@echo "make test-sanitize  build into build-sanitize/ and run the tests under ASan + UBSan"
	@echo "make wasm-check     compile the portable sources with em++ into build-wasm-check/"
	@echo "make web            build the web host into build-web/ (index.html, murkhold.js/.wasm/.data)"
	@echo "make serve          build the web host and serve it on http://127.0.0.1:$(SERVE_PORT)/"
	@echo "make test-web       build the web host and run the browser test (Chromium + Playwright)"
	@echo "make bench          build and run every benchmark (BENCH_ARGS=... passes flags to each)"
	@echo "make play           deps, build, play the game in a window (no display: headless for $(PLAY_SECONDS) s, printing its snapshot)"
	@echo "make clean          remove the build folders"

deps:
	@bash tools/deps.sh

build: deps
	$(call build_preset,default)

test: build
	ctest --preset default --output-on-failure -j $(JOBS)

test-sanitize: deps
	$(call build_preset,sanitize)
	ctest --preset sanitize --output-on-failure -j $(JOBS)

wasm-check: deps
	$(call build_preset,wasm-check)

web: deps
	$(call build_preset,web)

serve: web
	@echo "Murkhold on http://127.0.0.1:$(SERVE_PORT)/ (Ctrl-C stops)"
	python3 -m http.server $(SERVE_PORT) --bind 127.0.0.1 --directory build-web

# The browser test's one npm package is pinned by web/test/package-lock.json.
test-web: web
	@if [ ! -d web/test/node_modules/playwright-core ]; then cd web/test && npm ci --no-audit --no-fund --loglevel=error; fi
	node web/test/browser_test.mjs build-web

bench: build
	@if [ -z "$(BENCH_SOURCES)" ]; then echo "bench: no benchmarks in bench/"; fi
	@for src in $(BENCH_SOURCES); do \
	  exe=build/$$(basename "$$src" .cpp); \
	  echo "=== $$exe"; \
	  "$$exe" $(BENCH_ARGS); \
	done

play: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  build/murkhold; \
	else \
	  echo "make play: no display, so the game runs headless for $(PLAY_SECONDS) s"; \
	  build/murkhold --headless --seconds $(PLAY_SECONDS) --state-out build/play-state.json; \
	  cat build/play-state.json; \
	fi

clean:
	rm -rf build build-sanitize build-wasm-check build-web
