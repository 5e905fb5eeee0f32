# SPDX-License-Identifier: MIT
# The two set-up commands: `make run` and `make test`. Both install what is
# missing, configure and build; neither needs anything done by hand first.
# Installing: `make install` (PREFIX, DESTDIR), `make uninstall`, `make deb`.

JOBS      ?= 2
BUILD     := build
ASAN      := build-asan
DEBDIR    := build-deb
PREFIX    ?= /usr/local

# Configuring the tree looks for GoogleTest and giflib too (tests, benchmarks);
# the build compiles the language catalogues with msgfmt (gettext).
PKGS_RUN  := cmake make g++ pkg-config liballegro4-dev libgtest-dev libgif-dev libpng-dev \
             gettext
# The package's dependencies are worked out by dpkg-shlibdeps (dpkg-dev).
PKGS_DEB  := $(PKGS_RUN) dpkg-dev file
PKGS_TEST := $(PKGS_DEB) clang libclang-rt-dev clang-format libxtst-dev libxdamage-dev \
             xvfb xauth xdotool x11-utils imagemagick gifsicle \
             desktop-file-utils appstream man-db groff-base lintian

.PHONY: all deps-run deps-deb deps-test build asan run test bench fuzz stress clean \
        install uninstall deb

all: build

deps-run:
	@sh tools/instala_pacotes.sh $(PKGS_RUN)

deps-deb:
	@sh tools/instala_pacotes.sh $(PKGS_DEB)

deps-test:
	@sh tools/instala_pacotes.sh $(PKGS_TEST)

# The build trees are CMakePresets.json's: release (build/), asan
# (build-asan/), pacote (build-deb/).
$(BUILD)/CMakeCache.txt:
	cmake --preset release

$(ASAN)/CMakeCache.txt:
	cmake --preset asan

build: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# The sanitizer build runs the unit tests only: it builds just those.
asan: deps-test $(ASAN)/CMakeCache.txt
	cmake --build --preset asan -j$(JOBS)

# Builds just the game and its artwork, then plays: the game finds the
# pictures beside it in $(BUILD)/vorel and keeps the settings and scores in
# ~/.local/share/brastavel (README: where your settings and scores live).
run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target brastavel
	"$(CURDIR)/$(BUILD)/brastavel"

# The end-to-end tests play the Debian package too (BRASTAVEL_DEB): packaged
# from the tested build itself, for /usr, rather than from a build of its own.
# lintian judges it (any error or warning fails; the README's packaging
# section explains its notes). tests/todas.sh runs every suite, the minute of
# fuzzing beside them, even when one fails, and names each at the end.
TESTDEB   := $(BUILD)/pacote
test: deps-test build asan
	rm -rf $(TESTDEB)
	cd $(BUILD) && cpack -G DEB -D CPACK_PACKAGING_INSTALL_PREFIX=/usr -B $(CURDIR)/$(TESTDEB) >/dev/null || true
	JOBS=$(JOBS) sh tests/todas.sh $(BUILD) $(ASAN) $(TESTDEB) $(FUZZDIR)

# Every benchmark program, built in release (build/), with medians and ratios.
bench: deps-test build
	cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	sh bench/run.sh $(BUILD)/bench

# Start-up under load, outside `make test`: the game started and closed
# STRESS_N times (default 100) under two busy loops; any failed start fails.
STRESS_N ?= 100
stress: deps-test build
	bash tests/stress_arranque.sh $(CURDIR)/$(BUILD)/brastavel $(CURDIR)/$(BUILD)/vorel $(STRESS_N)

# The fuzz targets, one per GIF loader family, the GIF writer and the saved
# game's reader (clang, libFuzzer, ASan+UBSan, built by CMake in $(FUZZDIR)),
# FUZZ_SECONDS shared among them:
# `make fuzz FUZZ_SECONDS=N`. `make test` gives them 60 s in all.
FUZZDIR      := build-fuzz
FUZZ_SECONDS ?= 600
fuzz: deps-test
	sh tests/fuzz/fuzz.sh $(FUZZDIR) $(FUZZ_SECONDS)

# The game, its data, menu entry, icons, AppStream metadata and manual page,
# under $(PREFIX) (inside $(DESTDIR) when given). The manifest of what was
# installed stays in $(BUILD) for `make uninstall`.
install: deps-run $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build $(BUILD) -j$(JOBS) --target brastavel
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# What the last `make install` put in place (give the same DESTDIR).
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

# The Debian package, built apart in $(DEBDIR) for /usr: $(DEBDIR)/brastavel_*.deb.
deb: deps-deb
	cmake --preset pacote
	cmake --build --preset pacote -j$(JOBS)
	rm -f $(DEBDIR)/brastavel_*.deb
	cd $(DEBDIR) && cpack -G DEB
	@ls $(DEBDIR)/brastavel_*.deb

clean:
	rm -rf $(BUILD) $(ASAN) $(DEBDIR) build-fuzz
