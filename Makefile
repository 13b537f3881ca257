# A front to CMake with the standard variables. `make` builds the editor and
# swlmenu, `make install` installs them, and neither installs a Debian
# package, so that a packager's `dh` runs them as they are. Only `make run`
# and `make test` (and `make bench`) first set up the Debian packages they
# need (scripts/setup.sh): run what builds the editor alone, test and bench
# everything.
# These and prefix are set on the command line (`make BUILD_DIR=...`), never
# taken from the environment: `make clean` removes BUILD_DIR.
BUILD_DIR = build
JOBS = $(shell nproc)
# `make install` puts the programs under prefix (PREFIX also works): /usr/local,
# or /usr for a staged install (DESTDIR set, put in front of every installed
# path), which is a packager's.
ifdef DESTDIR
prefix = /usr
else
prefix = /usr/local
endif
PREFIX = $(prefix)
# The compiler and its flags from the environment or the command line, on top
# of the build's own; CPPFLAGS joins CXXFLAGS and CFLAGS (the C of the
# benchmarks' spawner), as CMake has no place of its own for it. Where no C
# is built CMake does not use CFLAGS, and is not to warn of it.
CONFIGURE = cmake -S . -B $(BUILD_DIR) --no-warn-unused-cli -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            $(if $(filter-out default,$(origin CXX)),-DCMAKE_CXX_COMPILER="$(CXX)") \
            $(if $(filter-out default,$(origin CC)),-DCMAKE_C_COMPILER="$(CC)") \
            -DCMAKE_CXX_FLAGS="$(strip $(CPPFLAGS) $(CXXFLAGS))" \
            -DCMAKE_C_FLAGS="$(strip $(CPPFLAGS) $(CFLAGS))" \
            -DCMAKE_EXE_LINKER_FLAGS="$(strip $(LDFLAGS))"
# The package's file times: the last commit's, or the changelog's newest
# entry's outside a git checkout.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || \
                       date -d "$$(sed -n 's/^ -- .*>  //p;T;q' packaging/changelog)" +%s)

.PHONY: all setup-editor editor programs setup configure build run test bench install package clean

all: programs

# The editor alone.
setup-editor:
	@sh scripts/setup.sh editor

editor: setup-editor
	$(CONFIGURE) -DBUILD_TESTING=OFF -DSWLEDIT_BENCHMARKS=OFF -DSWLEDIT_SWLMENU=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The editor and swlmenu, as installed.
programs:
	$(CONFIGURE) -DBUILD_TESTING=OFF -DSWLEDIT_BENCHMARKS=OFF -DSWLEDIT_SWLMENU=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The editor, every test and the benchmarks.
setup:
	@sh scripts/setup.sh tests

configure: setup
	$(CONFIGURE) -DBUILD_TESTING=ON -DSWLEDIT_BENCHMARKS=ON -DSWLEDIT_SWLMENU=ON

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: editor
	./$(BUILD_DIR)/swledit

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/swledit_bench

install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, built into $(BUILD_DIR); the same sources give the same
# bytes.
package: programs
	SOURCE_DATE_EPOCH="$(SOURCE_DATE_EPOCH)" cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
