# The two commands a player or engineer needs: `make run` and `make test`.
# Both install what the machine lacks first (scripts/bootstrap is quick when all is there).

JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all bootstrap build run test bench fuzz package web serve-web clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOUCHLINE_TESTS=OFF > /dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/touchline $(ARGS)

# The test build runs with AddressSanitizer and UndefinedBehaviorSanitizer. The browser
# build's tests (headless Chromium) run with it; WEB=0 leaves them out.
WEB ?= 1
test: bootstrap $(if $(filter 1,$(WEB)),web)
	@cmake -S . -B build-test $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DTOUCHLINE_SANITIZE=ON \
	  -DTOUCHLINE_WEB_TESTS=$(if $(filter 1,$(WEB)),$(CURDIR)/build-web,OFF) > /dev/null
	@cmake --build build-test -j $(JOBS)
	cd build-test && ctest -j $(JOBS) --output-on-failure --timeout 600
	@JOBS=$(JOBS) scripts/fuzz 3

# The game for the browser (WebAssembly) in build-web/: the page, touchline.js, .wasm and
# .data. Its pictures and sounds come from the desktop build's art tools; Bullet is built
# from Debian's source package by scripts/web-deps, cached in build-web/deps/.
WEB_ENV = NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}
web: bootstrap
	@cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOUCHLINE_TESTS=OFF > /dev/null
	@cmake --build build -j $(JOBS) --target touchline_assets
	@$(WEB_ENV) JOBS=$(JOBS) scripts/web-deps build-web/deps
	@$(WEB_ENV) emcmake cmake -S . -B build-web $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release \
	  -DTOUCHLINE_WEB_DEPS=$(CURDIR)/build-web/deps/prefix -DTOUCHLINE_HOST_ASSETS=$(CURDIR)/build/assets > /dev/null
	@$(WEB_ENV) cmake --build build-web -j $(JOBS)

# Serves build-web/ on this machine (127.0.0.1) and prints the address.
serve-web: web
	@scripts/serve-web build-web

# The libFuzzer targets (clang), each for FUZZ_SECONDS on its corpus in tests/fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	@JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS)

# A Debian package of the game in build/ (install it with: sudo apt install ./build/touchline_*.deb).
package: build
	@cd build && cpack > /dev/null
	@ls build/touchline_*.deb

bench: bootstrap
	@cmake -S . -B build-bench $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DTOUCHLINE_TESTS=OFF -DTOUCHLINE_BENCH=ON > /dev/null
	@cmake --build build-bench -j $(JOBS)
	./build-bench/touchline_bench

clean:
	rm -rf build build-test build-bench build-fuzz build-web
