# The Windows builds, included by the Makefile.
#
# make windows-test    - cross-build the core, both programs and the tests for
#                        64-bit and 32-bit Windows (MinGW-w64) and run the 64-bit
#                        ones under Wine: the test binary in the default code page
#                        (CP1252) and in Japanese (CP932), the window program's
#                        window tests in both (on a virtual X display), a real
#                        backup by pikorem-cli.exe, and the portable zip unpacked
#                        into a fresh prefix, where Pikorem.exe and
#                        pikorem-cli.exe back up through one Pikorem.Ini.
#                        32-bit programs cannot run under this machine's Wine:
#                        that build is compiled only.
# make windows-package - the portable zips (Pikorem.exe, pikorem-cli.exe and a
#                        read-me), 64-bit and 32-bit.
#
# The window program is plain Win32 (src/win32): Qt for Windows cannot be built
# with Debian's MinGW.

# Presets win64 and win32: Release builds, warnings as errors. No debug
# information: the cross builds are for running the tests, and they compile and
# link much faster without it.
WIN64_BUILD ?= build-win64
WIN32_BUILD ?= build-win32

PACKAGES += g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 locales

.PHONY: windows-build windows-test windows-package windows-clean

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

# Each build packs its zip (target windows_package, part of the build).
windows-package: windows-build
	@ls -1 $(abspath $(WIN64_BUILD))/package/*.zip $(abspath $(WIN32_BUILD))/package/*.zip

windows-clean:
	rm -rf $(WIN64_BUILD) $(WIN32_BUILD)

clean: windows-clean
