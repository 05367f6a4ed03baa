# make run   - set up this machine, build and start the program
# make test  - set up this machine, build and run every test (the Windows builds
#              too, under Wine: windows.mk)
# make bench - also build the window benchmark harness (bench/README.md)
# make asan  - the same tests built with AddressSanitizer + UndefinedBehaviorSanitizer
# make clang-test - the tests built with Clang under AddressSanitizer +
#              UndefinedBehaviorSanitizer, and a short run of each fuzz target
#              (part of make test)
# make tsan  - the core, engine and console runner tests built with ThreadSanitizer
#              (the engine's workers; part of make test); the window tests are
#              left out (Qt is not built for it)
#
# Set-up means: the Debian packages below are installed when missing (as root
# with apt-get; otherwise the exact command is printed and make stops).

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
CLANG_BUILD ?= build-clang
JOBS       ?= $(shell nproc)

PACKAGES := cmake ninja-build g++ make python3 libgtest-dev googletest \
            qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic xvfb xauth rsync time \
            openbox clang libclang-rt-dev

.PHONY: all deps build test run asan tsan clang-test bench clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	  else \
	    echo "Missing Debian packages. Please run:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

$(BUILD)/build.ninja: | deps
	cmake --preset default -B $(BUILD)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory clang-test
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory windows-test

run: build
	@if [ -x $(BUILD)/bin/Pikorem ]; then $(BUILD)/bin/Pikorem; \
	else echo "The window program is not built yet."; fi

$(ASAN_BUILD)/build.ninja: | deps
	cmake --preset asan -B $(ASAN_BUILD)

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(TSAN_BUILD)/build.ninja: | deps
	cmake --preset tsan -B $(TSAN_BUILD)

# One test program holds them all; a race anywhere fails it (exit status 66).
tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target pikorem_tests pikorem-cli
	TSAN_OPTIONS="second_deadlock_stack=1" $(TSAN_BUILD)/tests/pikorem_tests

# One Clang build serves three checks: the project builds with Clang (warnings
# as errors), every test passes under ASan + UBSan, and the fuzz targets run for
# about a minute in all (tests/fuzz).
$(CLANG_BUILD)/build.ninja: | deps
	cmake --preset clang-sanitize -B $(CLANG_BUILD)

clang-test: deps $(CLANG_BUILD)/build.ninja
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

# The window benchmark harness is built only here, not with every build.
bench: deps $(BUILD)/build.ninja
	cmake -B $(BUILD) -DPIKOREM_BUILD_BENCHMARKS=ON
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(CLANG_BUILD)

# The Windows cross-builds and their runs under Wine (windows-test).
include windows.mk
