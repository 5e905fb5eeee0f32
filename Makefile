# The two set-up commands: `make run` and `make test`. Both install what is
# missing, configure and build; neither needs anything done by hand first.

JOBS      ?= 2
BUILD     := build
ASAN      := build-asan
# Where the game runs: settings and scores live here, untouched by rebuilds and `make clean`.
PLAYDIR   ?= $(HOME)/.local/share/brastavel

# Configuring the tree looks for GoogleTest and giflib too (tests, benchmarks).
PKGS_RUN  := cmake make g++ pkg-config liballegro4-dev libgtest-dev libgif-dev
PKGS_TEST := $(PKGS_RUN) clang libclang-rt-14-dev \
             xvfb xauth xdotool x11-utils imagemagick gifsicle faketime

.PHONY: all deps-run deps-test build asan run test bench fuzz stress clean

all: build

deps-run:
	@sh tools/instala_pacotes.sh $(PKGS_RUN)

deps-test:
	@sh tools/instala_pacotes.sh $(PKGS_TEST)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DBRASTAVEL_SANITIZE=ON

build: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

asan: deps-test $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j$(JOBS)

# Builds just the game and its artwork, then plays in $(PLAYDIR).
run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target brastavel
	@mkdir -p "$(PLAYDIR)"
	@rm -rf "$(PLAYDIR)/vorel" && cp -r $(BUILD)/vorel "$(PLAYDIR)/vorel"
	cd "$(PLAYDIR)" && "$(CURDIR)/$(BUILD)/brastavel"

test: deps-test build asan
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j$(JOBS) -L unit
	sh tests/fuzz/fuzz.sh $(FUZZDIR) 60

# Every benchmark program, built in release (build/), with medians and ratios.
bench: deps-test build
	sh bench/run.sh $(BUILD)/bench

# Start-up under load, outside `make test`: the game started and closed
# STRESS_N times (default 100) under two busy loops; any failed start fails.
STRESS_N ?= 100
stress: deps-test build
	bash tests/stress_arranque.sh $(CURDIR)/$(BUILD)/brastavel $(CURDIR)/$(BUILD)/vorel $(STRESS_N)

# The GIF fuzz target (clang, libFuzzer, ASan+UBSan): `make fuzz FUZZ_SECONDS=N`.
FUZZDIR      := build-fuzz
FUZZ_SECONDS ?= 600
fuzz: deps-test
	sh tests/fuzz/fuzz.sh $(FUZZDIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN) build-fuzz
