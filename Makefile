# `make run` and `make test` set everything up on a fresh Debian machine.
# run, install and package need only what builds the editor, and CMake then
# looks for no test or benchmark library; test and bench set up and build
# everything.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# `make install` puts the editor under PREFIX; DESTDIR, when set, is put in
# front of every installed path (a staging root for packagers).
PREFIX ?= /usr/local
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all setup-editor configure-editor editor setup configure build run test bench \
        install package clean

all: build

# The editor alone.
setup-editor:
	@sh scripts/setup.sh editor

configure-editor: setup-editor
	$(CONFIGURE) -DSWLEDIT_TESTS=OFF -DSWLEDIT_BENCHMARKS=OFF

editor: configure-editor
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The editor, every test and the benchmarks.
setup:
	@sh scripts/setup.sh tests

configure: setup
	$(CONFIGURE) -DSWLEDIT_TESTS=ON -DSWLEDIT_BENCHMARKS=ON

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: editor
	./$(BUILD_DIR)/swledit

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/swledit_bench

install: editor
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, built into $(BUILD_DIR).
package: editor
	cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
