# `make run` and `make test` set everything up on a fresh Debian machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# `make install` puts the editor under PREFIX; DESTDIR, when set, is put in
# front of every installed path (a staging root for packagers).
PREFIX ?= /usr/local

.PHONY: all setup configure build run test bench install package clean

all: build

setup:
	@sh scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/swledit

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/swledit_bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, built into $(BUILD_DIR).
package: build
	cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
