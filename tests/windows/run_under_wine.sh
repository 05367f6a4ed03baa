#!/usr/bin/env bash
# Runs one Windows program under Wine, headless, with the drive letters the tests
# expect, and judges the run by what it printed:
#
#   run_under_wine.sh [--gtest] [--display] [--tty] [--lang LANG] [--setup CMD] WORKDIR PROGRAM [ARGS...]
#
# WORKDIR holds the Wine prefix (made on first use) and the sandbox folders that
# C:, D: and E: lead to: WORKDIR/sandbox/{c,d,e}. C: also holds a link to the
# prefix's own Windows folder, which Wine needs to start a program.
#
# --gtest   the program is a GoogleTest binary: the run passes only when it exits
#           with 0 AND reports "[  PASSED  ] N tests" with N > 0. A program that
#           Wine never started (a 32-bit one on a 64-bit-only Wine) or a filter
#           that matched nothing thus fails instead of passing silently.
# --display the program opens windows: Wine needs the X display of DISPLAY (run
#           it under xvfb-run). The prefix's Wine session (its server and the
#           desktop process, which holds on to the display it started with) is
#           started afresh for the run and ended after it.
# --tty     the program's standard streams are a terminal (a pseudo-terminal of
#           script(1)), so that Wine gives it a console; what it shows there is
#           the output (both streams), as the terminal receives it.
# --lang    the locale Wine derives the code page from (ja_JP.UTF-8: CP932).
# --setup   a shell command run after the letters are linked and before the
#           program (fixtures for a program that is not a test binary).
set -u

gtest=0
display=0
tty=0
lang=C.UTF-8
setup=
while [ $# -gt 0 ]; do
  case "$1" in
    --gtest) gtest=1; shift ;;
    --display) display=1; shift ;;
    --tty) tty=1; shift ;;
    --lang) lang=$2; shift 2 ;;
    --setup) setup=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "usage: $0 [--gtest] [--display] [--tty] [--lang LANG] [--setup CMD] WORKDIR PROGRAM [ARGS...]" >&2
  exit 2
fi
workdir=$(realpath -m "$1")
program=$2
shift 2

export WINEPREFIX="$workdir/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers, no windows: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
if [ "$display" = 1 ]; then
  if [ -z "${DISPLAY:-}" ]; then
    echo "$0 --display: DISPLAY is not set (run it under xvfb-run)" >&2
    exit 2
  fi
  unset WAYLAND_DISPLAY
else
  unset DISPLAY WAYLAND_DISPLAY
fi
unset LC_ALL LC_CTYPE LANGUAGE
export LANG="$lang"
export PIKOREM_WINE_SANDBOX=1

mkdir -p "$workdir"
# Every Wine tool is called with its streams redirected: otherwise ctest waits
# for the wineserver that inherited them, about 2.5 s per test, or forever.
quiet() { "$@" >/dev/null 2>&1 </dev/null; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  quiet wineboot -i
  quiet wineserver -w
fi

# The letters are links in the prefix's dosdevices folder. Wine lists as drives
# only the links present when its server starts, so a server that started
# without them is stopped first. The links stay (C:'s folder links back to Wine's
# own Windows folder), and so does the server for a while after the run: the
# next run in this prefix starts in about a second instead of six.
if [ "$display" = 1 ]; then
  quiet wineserver -k
  quiet wineserver -w
fi
sandbox="$workdir/sandbox"
mkdir -p "$sandbox/c" "$sandbox/d" "$sandbox/e"
ln -sfn "$WINEPREFIX/drive_c/windows" "$sandbox/c/windows"
for letter in c d e; do
  if [ "$(readlink "$WINEPREFIX/dosdevices/$letter:")" != "$sandbox/$letter" ]; then
    quiet wineserver -k
    quiet wineserver -w
    ln -sfn "$sandbox/$letter" "$WINEPREFIX/dosdevices/$letter:"
  fi
done
quiet wineserver -p30
quiet wineboot
if [ "$display" = 1 ] && ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
  # Wine draws the windows' frames itself instead of asking a window manager
  # (Xvfb has none): otherwise every window closed waits two seconds for one.
  quiet wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
fi

# Each run starts from empty letters (a sandbox cannot remove every name that
# a run in another code page made).
find "$sandbox/c" "$sandbox/d" "$sandbox/e" -mindepth 1 -maxdepth 1 \
  ! -path "$sandbox/c/windows" -exec rm -rf {} +
if [ -n "$setup" ]; then
  (cd "$sandbox" && eval "$setup") || { echo "fixture set-up failed: $setup" >&2; exit 1; }
fi

output="$workdir/output.txt"
if [ "$tty" = 1 ]; then
  : >"$workdir/stderr.txt"
  script -qec "$(printf '%q ' wine "$program" "$@")" /dev/null >"$output" </dev/null
else
  wine "$program" "$@" >"$output" 2>"$workdir/stderr.txt" </dev/null
fi
status=$?
if [ "$display" = 1 ]; then
  # The display goes with xvfb-run; so does the session that used it.
  quiet wineserver -k
  quiet wineserver -w
fi

cat "$output"
cat "$workdir/stderr.txt" >&2
echo "exit status: $status"

if [ "$gtest" = 1 ]; then
  passed=$(tr -d '\r' <"$output" | sed -n 's/^\[  PASSED  \] \([0-9][0-9]*\) tests\{0,1\}\..*/\1/p' | tail -n 1)
  if [ -z "$passed" ] || [ "$passed" -eq 0 ]; then
    echo "FAILED: the run executed no test (nothing reported as passed)." >&2
    exit 1
  fi
fi
exit "$status"
