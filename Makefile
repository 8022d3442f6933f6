# The two set-up commands of the README, and a few more for developers.
#   make play    install what is missing, build Release, start the game
#   make test    install what is missing, build, run every test
BUILD_DIR   ?= build
DEBUG_DIR   ?= build-debug
JOBS        ?= $(shell nproc)
PLAY_ARGS   ?=

.PHONY: all deps build debug play test test-debug bench format clean content pipeline-deps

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

$(DEBUG_DIR)/build.ninja:
	cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRINGSTEP_SANITIZE=ON -DRINGSTEP_BUILD_BENCH=OFF

debug: deps $(DEBUG_DIR)/build.ninja
	cmake --build $(DEBUG_DIR) -j $(JOBS)

test-debug: debug
	cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench_*; do echo "== $$b"; $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(DEBUG_DIR)
