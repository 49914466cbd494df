# make run   configure, build and start the program with its data in ./data
# make test  configure, build and run the whole test suite
# make package  the Debian package orbimeter_VERSION_ARCH.deb in build/
BUILD    ?= build
SANITIZE ?= 0
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)

# Headers whose absence means the machine still lacks a package.
NEEDED := /usr/include/CLI/CLI.hpp /usr/include/nlohmann/json.hpp \
          /usr/include/gtest/gtest.h /usr/include/benchmark/benchmark.h \
          /usr/include/ncursesw/curses.h /usr/include/png.h /usr/include/zlib.h \
          /usr/include/swephexp.h /usr/share/libswe/ephe/sepl_18.se1 \
          /usr/include/sixel/sixel.h /usr/include/cairo/cairo-pdf.h \
          /usr/include/librsvg-2.0/librsvg/rsvg.h \
          /usr/include/SDL2/SDL.h /usr/share/consolefonts/CyrSlav-VGA16.psf.gz \
          /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf \
          /usr/bin/pdftoppm /usr/bin/rsvg-convert /usr/bin/Xvfb /usr/bin/tmux \
          /usr/bin/dpkg-shlibdeps /usr/bin/lintian /usr/bin/clang-format \
          /usr/bin/calcurse /usr/lib/python3/dist-packages/icalendar/__init__.py \
          /usr/include/cctz/time_zone.h
MISSING := $(filter-out $(wildcard $(NEEDED)),$(NEEDED))

PREFIX   ?= /usr/local

.PHONY: all deps configure build run test bench install package clean

all: build

deps:
ifneq ($(strip $(MISSING)),)
	tools/install-deps
endif
	@command -v cmake >/dev/null || tools/install-deps
	@command -v npm >/dev/null || tools/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBI_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	mkdir -p data
	$(BUILD)/orbimeter --dir data

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program, its man page and its desktop entry under PREFIX (DESTDIR for staging).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package orbimeter_VERSION_ARCH.deb in BUILD, from what install installs.
package: build
	tools/make-package $(BUILD)

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
