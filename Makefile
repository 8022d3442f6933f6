# The two set-up commands of the README, and a few more for developers.
#   make play    install what is missing, build Release, start the game
#   make test    install what is missing, build, run every test, then each
#                fuzz target for TEST_FUZZ_SECONDS (0: skip the fuzzers)
#   make fuzz    build the fuzz targets with clang and run each for FUZZ_SECONDS
#   make install PREFIX=DIR   install the game, its tools and content under DIR
#   make content regenerate clips, levels, tables and art (needs the pipeline's tools)
BUILD_DIR   ?= build
DEBUG_DIR   ?= build-debug
FUZZ_DIR    ?= build-fuzz
FUZZ_SECONDS ?= 180
TEST_FUZZ_SECONDS ?= 20
JOBS        ?= $(shell nproc)
PLAY_ARGS   ?=
PREFIX      ?= /usr/local

.PHONY: all deps build debug play test test-debug bench format clean content pipeline-deps fuzz fuzz-build install

all: build

deps:
	@scripts/install-deps.sh

pipeline-deps:
	@scripts/install-deps.sh pipeline

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/ringstep $(PLAY_ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@if [ "$(TEST_FUZZ_SECONDS)" != 0 ]; then $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS); fi

# The sanitizer build uses clang, whose undefined-behaviour checks (float-cast-overflow
# among them) are the ones the fuzzers run with; DEBUG_CC=gcc DEBUG_CXX=g++ for GCC's.
DEBUG_CC    ?= clang-14
DEBUG_CXX   ?= clang++-14
$(DEBUG_DIR)/build.ninja:
	CC=$(DEBUG_CC) CXX=$(DEBUG_CXX) cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DRINGSTEP_SANITIZE=ON -DRINGSTEP_BUILD_BENCH=OFF

debug: deps $(DEBUG_DIR)/build.ninja
	cmake --build $(DEBUG_DIR) -j $(JOBS)

test-debug: debug
	cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets need clang's libFuzzer; they build only what they read.
$(FUZZ_DIR)/build.ninja:
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DRINGSTEP_FUZZ=ON -DRINGSTEP_BUILD_TESTS=OFF -DRINGSTEP_BUILD_BENCH=OFF

fuzz-build: deps $(FUZZ_DIR)/build.ninja
	cmake -DRINGSTEP_FUZZ_SECONDS=$(FUZZ_SECONDS) $(FUZZ_DIR) > /dev/null
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	cd $(FUZZ_DIR) && ctest -L fuzz --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench_*; do echo "== $$b"; $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Rewrites content/ from content/songs and content/art; commit the result.
content: pipeline-deps build
	$(BUILD_DIR)/ringstep-author build-content --content content

clean:
	rm -rf $(BUILD_DIR) $(DEBUG_DIR) $(FUZZ_DIR)
