# The Windows builds, included by the Makefile.
#
# make windows-test  - cross-build the core, pikorem-cli and the tests for 64-bit
#                      and 32-bit Windows (MinGW-w64) and run the 64-bit ones under
#                      Wine: the test binary in the default code page (CP1252) and
#                      in Japanese (CP932), and a real backup by pikorem-cli.exe.
#                      32-bit programs cannot run under this machine's Wine: that
#                      build is compiled only.
#
# The window program needs Qt 6 for Windows, which Debian does not have: it is
# not part of these builds.

# Presets win64 and win32: Release builds, warnings as errors. No debug
# information: the cross builds are for running the tests, and they compile and
# link much faster without it.
WIN64_BUILD ?= build-win64
WIN32_BUILD ?= build-win32

PACKAGES += g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 locales

.PHONY: windows-build windows-test windows-clean

# Wine takes its code page from the locale: CP932 needs ja_JP.UTF-8 to exist.
# The set-up (make deps) makes it, before anything is built.
LOCALES += ja_JP.UTF-8

$(WIN64_BUILD)/build.ninja: | deps
	cmake --preset win64 -B $(WIN64_BUILD)

$(WIN32_BUILD)/build.ninja: | deps
	cmake --preset win32 -B $(WIN32_BUILD)

windows-build: deps $(WIN64_BUILD)/build.ninja $(WIN32_BUILD)/build.ninja
	cmake --build $(WIN64_BUILD) -j $(JOBS)
	cmake --build $(WIN32_BUILD) -j $(JOBS)

# One Wine prefix serves every test; they take turns (RESOURCE_LOCK), so -j
# would not help. Its server outlives each test briefly; it is stopped at the end.
windows-test: windows-build
	ctest --test-dir $(WIN64_BUILD) --output-on-failure; status=$$?; \
	WINEPREFIX=$(abspath $(WIN64_BUILD))/wine/prefix wineserver -k >/dev/null 2>&1 </dev/null; \
	exit $$status

windows-clean:
	rm -rf $(WIN64_BUILD) $(WIN32_BUILD)

clean: windows-clean
