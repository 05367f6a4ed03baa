# make check   - after a change: build what changed in build/ and run its tests
#                (no Clang, ThreadSanitizer, Windows or package builds)
# make run     - set up this machine for the window program, build it and start it
#                (needs a display)
# make test    - set up this machine, build and run every test: the Windows builds
#                too, under Wine (windows.mk), and the Debian package, installed,
#                run and removed again (as root)
# make package - the Debian package (CPack), from a plain Release build
# make bench   - also build the window benchmark harness (bench/README.md)
# make asan    - the same tests built with AddressSanitizer + UndefinedBehaviorSanitizer
# make clang-test - the tests built with Clang under AddressSanitizer +
#                UndefinedBehaviorSanitizer, and a short run of each fuzz target
#                (part of make test)
# make tsan    - the core, engine and console runner tests built with ThreadSanitizer
#                (the engine's workers; part of make test); the window tests are
#                left out (Qt is not built for it)
#
# Set-up means: the Debian packages below (and the locales the tests need) are
# installed when missing, before anything is built: as root with apt-get;
# otherwise tools/setup.sh prints the one command to run as root and make stops.

BUILD         ?= build
ASAN_BUILD    ?= build-asan
TSAN_BUILD    ?= build-tsan
CLANG_BUILD   ?= build-clang
RELEASE_BUILD ?= build-release
JOBS          ?= $(shell nproc)

# What the window program needs to build and run.
RUN_PACKAGES := cmake ninja-build g++ make qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic
# The console runner's desktop notices (libdbus).
RUN_PACKAGES += libdbus-1-dev pkgconf
# Everything for the tests and the package; windows.mk adds its own.
PACKAGES := $(RUN_PACKAGES) python3 libgtest-dev googletest xvfb xauth rsync time \
            dpkg-dev file desktop-file-utils man-db openbox clang libclang-rt-dev \
            dosfstools fusefat exfatprogs exfat-fuse e2fsprogs \
            dbus-daemon python3-dbus python3-dbusmock systemd
# Locales the tests need (windows.mk).
LOCALES :=

.PHONY: all deps deps-run configure build check test run asan tsan clang-test bench package \
        package-test setup-test clean

all: build

deps:
	@sh tools/setup.sh $(addprefix --locale ,$(LOCALES)) $(PACKAGES)

deps-run:
	@sh tools/setup.sh $(RUN_PACKAGES)

# The build folder with the tests; `make run` may have made it without them.
configure: deps
	@if [ ! -f $(BUILD)/build.ninja ] || \
	    ! grep -q '^PIKOREM_BUILD_TESTS:BOOL=ON$$' $(BUILD)/CMakeCache.txt; then \
	  cmake --preset default -B $(BUILD) -DPIKOREM_BUILD_TESTS=ON; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test: check
	$(MAKE) --no-print-directory clang-test
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory windows-test
	$(MAKE) --no-print-directory package-test
	$(MAKE) --no-print-directory setup-test

# Only the window program: no tests, no Windows builds.
run: deps-run
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "make run starts a window: it needs a display (DISPLAY or WAYLAND_DISPLAY is unset)."; \
	  exit 1; \
	fi
	@[ -f $(BUILD)/build.ninja ] || cmake --preset default -B $(BUILD) -DPIKOREM_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target Pikorem
	$(BUILD)/bin/Pikorem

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
bench: configure
	cmake -B $(BUILD) -DPIKOREM_BUILD_BENCHMARKS=ON
	cmake --build $(BUILD) -j $(JOBS)

# A plain Release build as a distribution makes it (no -Werror), installed
# under /usr and packed by CPack (preset release). Without the tests, which the
# package does not hold and the default build compiles already: they would take
# most of its time.
package: deps
	@if [ ! -f $(RELEASE_BUILD)/build.ninja ] || \
	    ! grep -q '^PIKOREM_BUILD_TESTS:BOOL=OFF$$' $(RELEASE_BUILD)/CMakeCache.txt; then \
	  cmake --preset release -B $(RELEASE_BUILD); \
	fi
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	rm -f $(RELEASE_BUILD)/pikorem_*.deb
	cd $(RELEASE_BUILD) && cpack -G DEB

# Installs the package on this machine, uses it and removes it (root only).
package-test: package
	sh tests/package/package_test.sh $(RELEASE_BUILD)/pikorem_*.deb

# The command that tools/setup.sh prints for a user without root must work when
# run as root; on a machine that has everything it changes nothing.
setup-test: deps
	sh tests/package/setup_command_test.sh $(addprefix --locale ,$(LOCALES)) $(PACKAGES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(CLANG_BUILD) $(RELEASE_BUILD)

# The Windows cross-builds and their runs under Wine (windows-test).
include windows.mk
