# The two commands a player or engineer needs: `make run` and `make test`.
# Both install what the machine lacks first (scripts/bootstrap is quick when all is there).

JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all bootstrap build run test bench fuzz package clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOUCHLINE_TESTS=OFF > /dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/touchline $(ARGS)

# The test build runs with AddressSanitizer and UndefinedBehaviorSanitizer.
test: bootstrap
	@cmake -S . -B build-test $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DTOUCHLINE_SANITIZE=ON > /dev/null
	@cmake --build build-test -j $(JOBS)
	cd build-test && ctest -j $(JOBS) --output-on-failure --timeout 600
	@JOBS=$(JOBS) scripts/fuzz 3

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
	rm -rf build build-test build-bench build-fuzz
