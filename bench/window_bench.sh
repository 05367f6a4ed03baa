#!/bin/bash
# bench/window_bench.sh [FILES] [RUNS]: one backup run in the window program
# (pikorem-window-bench, offscreen) beside the same run in pikorem-cli, on the
# tree that make-tree.py builds (default 100000 files). Prints the wall times,
# their ratio (target: at most 1.1), the processor time of each (user + system,
# steadier than wall time on a busy machine) and the window's largest gap
# between two rounds of event handling (target: none above 50 ms), with the
# status shown right after that gap, and how often the lists had rows drawn
# when sampled while they held rows (they show their rows all through a run).
#
# Environment: BUILD (build folder, default build), WORK (scratch folder,
# default /tmp/pikorem-window-bench).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(dirname "$HERE")
FILES=${1:-100000}
RUNS=${2:-3}
BUILD=${BUILD:-$REPO/build}
WORK=${WORK:-/tmp/pikorem-window-bench}
CLI=$BUILD/bin/pikorem-cli
WIN=$BUILD/bin/pikorem-window-bench
for exe in "$CLI" "$WIN"; do
  [ -x "$exe" ] || { echo "missing $exe (build first: make bench)" >&2; exit 2; }
done

TREE=$WORK/src/Docs
STAMP=$WORK/src/.done
if [ "$(cat "$STAMP" 2>/dev/null || true)" != "$FILES" ]; then
  echo "building the tree: $FILES files in $TREE ..."
  rm -rf "$WORK/src"
  python3 "$HERE/make-tree.py" "$TREE" "$FILES" >/dev/null
  echo "$FILES" >"$STAMP"
fi

# Every category on with all of make-tree.py's extensions; each run starts
# with an empty destination.
INI=$WORK/Bench.Ini
cat >"$INI" <<INI
[Drives]
C=$WORK/src
E=$WORK/out
[Source]
Image=On
Animation=On
Music=On
Excel=On
Word=On
PowerPoint=On
Access=On
Acrobat=On
Others=On
Dir=C:\\Docs
[Dest]
Dir=E:\\
Same=3
[Ext]
Image=.jpg,.jpeg,.gif,.bmp,.tif,.png
Animation=.avi,.mpg,.wmv
Music=.mp3,.wav,.wma
Excel=.xls,.xlsx
Word=.doc,.docx
PowerPoint=.ppt
Access=.mdb
Acrobat=.pdf
Others=.txt,.pas,.c,.h,.html,.zip
INI

fresh_out() { rm -rf "$WORK/out"; mkdir -p "$WORK/out"; sync; }
TIMEFORMAT='%R %U %S'
# Runs a command; sets $wall and $cpu (user + system) in seconds.
timed() {
  local t
  t=$( { time "$@" >"$WORK/stdout" 2>/dev/null; } 2>&1 ) || { echo "failed: $*" >&2; exit 1; }
  wall=${t%% *}
  cpu=$(echo "$t" | awk '{ printf "%.2f", $2 + $3 }')
}

best_cli=""
best_win=""
worst_gap=0
i=0
while [ "$i" -lt "$RUNS" ]; do
  i=$((i + 1))
  fresh_out
  timed "$CLI" --ini "$INI"
  cli=$wall
  cli_cpu=$cpu
  fresh_out
  timed "$WIN" "$INI"
  out=$(cat "$WORK/stdout")
  win_ms=$(echo "$out" | sed -n 's/^window run: \([0-9]*\) ms$/\1/p')
  gap_ms=$(echo "$out" | sed -n 's/^largest event gap: \([0-9]*\) ms$/\1/p')
  gap_at=$(echo "$out" | sed -n 's/^  it ended at //p')
  drawn=$(echo "$out" | sed -n 's/^rows drawn while listed: //p')
  win=$(awk "BEGIN { printf \"%.3f\", $win_ms / 1000 }")
  echo "run $i: cli ${cli}s (cpu ${cli_cpu}s)  window ${win}s (cpu ${cpu}s, whole process)"
  echo "       largest gap ${gap_ms} ms, ended at $gap_at"
  echo "       rows drawn while listed: $drawn"
  if [ -z "$best_cli" ] || awk "BEGIN { exit !($cli < $best_cli) }"; then best_cli=$cli; fi
  if [ -z "$best_win" ] || awk "BEGIN { exit !($win < $best_win) }"; then best_win=$win; fi
  if [ "$gap_ms" -gt "$worst_gap" ]; then worst_gap=$gap_ms; fi
done
rm -rf "$WORK/out"

echo "best of $RUNS: cli ${best_cli}s  window ${best_win}s  ratio $(awk "BEGIN { printf \"%.2f\", $best_win / $best_cli }")  (target <= 1.1)"
echo "largest event gap over all runs: ${worst_gap} ms  (target <= 50)"
echo "machine load now: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
