# Thin wrapper over CMake. `make run` and `make test` do all the set-up on a fresh machine.

BUILD_DIR   ?= build
RELEASE_DIR := $(BUILD_DIR)/release
TEST_DIR    := $(BUILD_DIR)/test
BENCH_DIR   := $(BUILD_DIR)/bench
FUZZ_DIR    := $(BUILD_DIR)/fuzz
FUZZ_SECONDS ?= 60
# The program keeps its data files beside its executable, so it lives in a folder of the
# user's that no clean or rebuild touches.
INSTALL_DIR ?= $(HOME)/Veltrac
# `make install AUTOSTART=0` leaves out the entry that starts the program at login.
AUTOSTART   ?= 1
JOBS        ?= $(shell nproc)
CTEST_ARGS  ?=
# Compiles are shared between checkouts of the tree (ccache keys on paths below this one).
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: all deps test-deps bench-deps build install uninstall run test check-format bench fuzz format clean startup-order

all: build

# What building and running the program needs; the tests' servers and desktops come only
# with test-deps.
deps:
	bash scripts/install-deps

test-deps:
	bash scripts/install-deps --test

bench-deps:
	bash scripts/install-deps --bench

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRAC_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The program's folder, then, for the user who runs it, the applications-menu entry, the
# icon and the start at login.
install: build
	bash scripts/desktop-entries prepare "$(INSTALL_DIR)"
	cmake --install $(RELEASE_DIR) --prefix "$(INSTALL_DIR)"
	bash scripts/desktop-entries install "$(INSTALL_DIR)" $(if $(filter 0,$(AUTOSTART)),--no-autostart)

# Everything install put in place; the notes (Veltrac.ini, Notes.not, Notes.not.bak) stay.
uninstall:
	bash scripts/desktop-entries uninstall "$(INSTALL_DIR)"

run: install
	cd "$(INSTALL_DIR)" && ./Veltrac

# The test build is the one CI runs: the tree must be formatted and compile without a warning.
test: test-deps check-format
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTRAC_SANITIZE=ON -DVELTRAC_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: bench-deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRAC_TESTS=OFF -DVELTRAC_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash bench/run "$(BENCH_DIR)"

# Rewrites app/startup-code.ld, the code a start runs, which the optimised builds place in one
# block: after a change to what a start does (a start that runs code the list has among the
# rest pages in another neighbourhood of the program).
startup-order: bench-deps
	JOBS=$(JOBS) bash scripts/order-startup-code

# Runs every fuzzer for FUZZ_SECONDS; the corpus it grows stays in the build folder.
fuzz:
	bash scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DVELTRAC_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target veltrac_fuzzers
	bash tests/fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails, naming each place, where a tracked source differs from what `make format` would write.
check-format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR)
