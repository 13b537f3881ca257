# `make run` and `make test` set everything up on a fresh Debian machine.
# run needs only what builds the editor; install and package also build
# swlmenu; CMake then looks for no test or benchmark library. test and bench
# set up and build everything.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# `make install` puts the editor under PREFIX; DESTDIR, when set, is put in
# front of every installed path (a staging root for packagers).
PREFIX ?= /usr/local
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all setup-editor configure-editor editor setup-programs configure-programs programs \
        setup configure build run test bench install package clean

all: build

# The editor alone.
setup-editor:
	@sh scripts/setup.sh editor

configure-editor: setup-editor
	$(CONFIGURE) -DSWLEDIT_TESTS=OFF -DSWLEDIT_BENCHMARKS=OFF -DSWLEDIT_SWLMENU=OFF

editor: configure-editor
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The editor and swlmenu, as installed.
setup-programs:
	@sh scripts/setup.sh programs

configure-programs: setup-programs
	$(CONFIGURE) -DSWLEDIT_TESTS=OFF -DSWLEDIT_BENCHMARKS=OFF -DSWLEDIT_SWLMENU=ON

programs: configure-programs
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The editor, every test and the benchmarks.
setup:
	@sh scripts/setup.sh tests

configure: setup
	$(CONFIGURE) -DSWLEDIT_TESTS=ON -DSWLEDIT_BENCHMARKS=ON -DSWLEDIT_SWLMENU=ON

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

# The Debian package, built into $(BUILD_DIR).
package: programs
	cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
