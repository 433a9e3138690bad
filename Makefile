# Two entry points: `make play` and `make test`. Both install what is missing first.
# `make bench` runs the benchmarks on a private X server, for those that draw into a window.
# `make examples` builds the example games into build/release/examples; `make install` installs
# the engine, its headers, its CMake and pkg-config files and tq-sprite under PREFIX.
# Also: `make fuzz` (each fuzz target for FUZZ_SECONDS), `make soak` (a million steps of play) and
# `make winnable` (the autoplayer on WINNABLE_SEEDS dungeons: win rate, steps, every game not won).
# `make goldens` remakes the golden recordings from their input scripts; `make replay FILE=...`
# replays a recording of Dungeon.
JOBS := $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
PREFIX ?= /usr/local

FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
SOAK_STEPS ?= 1000000
WINNABLE_SEEDS ?= 200

.PHONY: play test deps build examples install bench fuzz soak winnable goldens replay clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTQ_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

play: build
	./$(RELEASE_DIR)/dungeon

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_BUILD_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	scripts/run-tests.sh $(TEST_DIR)

examples: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTQ_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target examples

install: build
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
	  sh -c 'for b in build/bench/bench/*_bench; do echo "== $$b"; $$b; done'

fuzz:
	@scripts/install-deps.sh fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON \
		-DTQ_FUZZ=ON -DTQ_BUILD_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

soak: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_BUILD_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS) --target game_tests
	scripts/soak.sh $(TEST_DIR) $(SOAK_STEPS)

winnable: build
	scripts/winnable.sh $(RELEASE_DIR)/dungeon $(WINNABLE_SEEDS) build/winnable

goldens: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_BUILD_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS) --target dungeon pathfinding
	scripts/regenerate-goldens.sh $(TEST_DIR)

replay: build
	./$(RELEASE_DIR)/dungeon --replay $(FILE)

clean:
	rm -rf build
