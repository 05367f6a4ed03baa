#!/bin/bash
# bench/win32_window_bench.sh [FILES] [RUNS]: the Windows twin of
# window_bench.sh. One backup run in Pikorem.exe's windows (the harness
# pikorem-win32-bench.exe, on a virtual X display) beside the same run in
# pikorem-cli.exe, both under Wine in Japanese (CP932: the tree has Japanese
# names), on the tree that make-tree.py builds
# (default 100000 files). Prints the wall times of both processes, their ratio
# (target: at most 1.1), the window's own run time, its longest time between
# two rounds of message handling, and how long it took to answer a message
# posted to it every 20 ms from another thread: how many waits passed 20, 30
# and 50 ms, and the five longest with where the run stood (target: none above
# 50 ms). No asserts.
#
# Environment: WIN_BUILD (the 64-bit Windows build, default build-win64), WORK
# (scratch folder, default /tmp/pikorem-win32-bench).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(dirname "$HERE")
FILES=${1:-100000}
RUNS=${2:-2}
WIN_BUILD=${WIN_BUILD:-$REPO/build-win64}
WORK=${WORK:-/tmp/pikorem-win32-bench}
CLI=$WIN_BUILD/bin/pikorem-cli.exe
WIN=$WIN_BUILD/bin/pikorem-win32-bench.exe
RUNNER=$REPO/tests/windows/run_under_wine.sh
for exe in "$CLI" "$WIN"; do
  [ -f "$exe" ] || { echo "missing $exe (build first: make windows-build)" >&2; exit 2; }
done

# The tree stays outside the runner's drive letters (it empties them for every
# run): Wine's Z: is the host's /.
TREE=$WORK/Docs
STAMP=$WORK/.done
if [ "$(cat "$STAMP" 2>/dev/null || true)" != "$FILES" ]; then
  echo "building the tree: $FILES files in $TREE ..."
  rm -rf "$TREE"
  python3 "$HERE/make-tree.py" "$TREE" "$FILES" >/dev/null
  echo "$FILES" >"$STAMP"
fi
source_dir=$(echo "Z:$TREE" | tr / '\\')
# Every category on with all of make-tree.py's extensions; each run starts with
# an empty destination (the runner empties E:).
cat >"$WORK/setup.sh" <<EOF
printf '[Source]\r\nImage=On\r\nAnimation=On\r\nMusic=On\r\nExcel=On\r\nWord=On\r\nPowerPoint=On\r\nAccess=On\r\nAcrobat=On\r\nOthers=On\r\nDir=%s\r\n[Dest]\r\nDir=E:\\\\\r\nSame=3\r\n[Ext]\r\nImage=.jpg,.jpeg,.gif,.bmp,.tif,.png\r\nAnimation=.avi,.mpg,.wmv\r\nMusic=.mp3,.wav,.wma\r\nExcel=.xls,.xlsx\r\nWord=.doc,.docx\r\nPowerPoint=.ppt\r\nAccess=.mdb\r\nAcrobat=.pdf\r\nOthers=.txt,.pas,.c,.h,.html,.zip\r\n' '$source_dir' >c/Bench.Ini
EOF

now() { date +%s.%N; }
for i in $(seq "$RUNS"); do
  start=$(now)
  "$RUNNER" --lang ja_JP.UTF-8 --setup ". '$WORK/setup.sh'" "$WORK/wine" "$CLI" --ini 'C:\Bench.Ini' >"$WORK/cli.txt" 2>&1 ||
    { tail -3 "$WORK/cli.txt"; echo "the console runner failed" >&2; exit 1; }
  cli=$(awk "BEGIN { printf \"%.1f\", $(now) - $start }")
  start=$(now)
  xvfb-run -a -s "-screen 0 1024x768x24" "$RUNNER" --display --lang ja_JP.UTF-8 --setup ". '$WORK/setup.sh'" \
    "$WORK/wine" "$WIN" 'C:\Bench.Ini' >"$WORK/win.txt" 2>&1 ||
    { tail -3 "$WORK/win.txt"; echo "the window harness failed" >&2; exit 1; }
  win=$(awk "BEGIN { printf \"%.1f\", $(now) - $start }")
  lines=$(grep -c ':' "$WORK/cli.txt" || true)
  echo "run $i: pikorem-cli.exe ${cli}s ($lines lines)  Pikorem.exe ${win}s  ratio $(awk "BEGIN { printf \"%.2f\", $win / $cli }")"
  echo "       window: $(grep '^found' "$WORK/win.txt")"
  # The window's texts are UTF-8 whatever the code page.
  grep -a -e '^longest pause ended' -e '^probe' "$WORK/win.txt" | sed 's/^/       /' || true
done
echo "(wall times of the whole Wine processes; the window's also start and end its own"
echo " Wine session. Targets: ratio <= 1.1, longest pause <= 50 ms)"
echo "machine load now: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
