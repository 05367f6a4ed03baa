#!/bin/sh
# tools/screenshots.sh: pictures of the window program for the README. Runs a
# backup over a small generated tree in the program's windows on a virtual X
# display (xvfb-run) and saves docs/main-window.png (after the run) and
# docs/parameters.png. Environment: BUILD (build folder, default build).
set -eu
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$REPO/build}
HARNESS=$BUILD/bin/pikorem-window-bench
[ -x "$HARNESS" ] || { echo "missing $HARNESS (build first: make bench)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 "$REPO/bench/make-tree.py" "$WORK/c/My Documents" 400 --bytes 256 >/dev/null
mkdir -p "$WORK/e/Backup"
cat >"$WORK/c/Pikorem.Ini" <<INI
[Drives]
C=$WORK/c
E=$WORK/e
[Source]
Image=On
Music=On
Word=On
Acrobat=On
Dir=C:\\My Documents
[Dest]
Dir=E:\\Backup
Same=2
INI

mkdir -p "$REPO/docs"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" \
  "$HARNESS" "$WORK/c/Pikorem.Ini" --screenshots "$REPO/docs/main-window.png" \
  "$REPO/docs/parameters.png" >/dev/null 2>&1
echo "saved docs/main-window.png and docs/parameters.png"
