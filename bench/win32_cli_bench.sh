#!/bin/bash
# bench/win32_cli_bench.sh [FILES] [RUNS] [EXE...]: pikorem-cli.exe under Wine
# in Japanese (CP932), on the tree that make-tree.py builds (default 20000
# files): a full backup (policy 2, overwrite, into an empty destination), the
# same again with policy 1 (overwrite when newer: nothing to copy) and a
# --dry-run. Several builds of the program (default: build-win64's) are run
# in turn on the same tree, RUNS times each (default 3), so that two builds
# can be compared on one machine at one time; each line gives the wall time of
# the whole Wine process. No asserts.
#
# Environment: WORK (scratch folder, default /tmp/pikorem-win32-cli-bench).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(dirname "$HERE")
FILES=${1:-20000}
RUNS=${2:-3}
shift $(($# > 2 ? 2 : $#))
EXES=("$@")
[ ${#EXES[@]} -gt 0 ] || EXES=("$REPO/build-win64/bin/pikorem-cli.exe")
WORK=${WORK:-/tmp/pikorem-win32-cli-bench}
RUNNER=$REPO/tests/windows/run_under_wine.sh
for exe in "${EXES[@]}"; do
  [ -f "$exe" ] || { echo "missing $exe (build first: make windows-build)" >&2; exit 2; }
done
mkdir -p "$WORK"

# Source and destination stay outside the runner's drive letters (it empties
# them for every run): Wine's Z: is the host's /.
TREE=$WORK/Docs
OUT=$WORK/out
STAMP=$WORK/.done
if [ "$(cat "$STAMP" 2>/dev/null || true)" != "$FILES" ]; then
  echo "building the tree: $FILES files in $TREE ..."
  rm -rf "$TREE"
  python3 "$HERE/make-tree.py" "$TREE" "$FILES" --no-bare >/dev/null
  echo "$FILES" >"$STAMP"
fi
source_dir=$(echo "Z:$TREE" | tr / '\\')
dest_dir=$(echo "Z:$OUT" | tr / '\\')
settings() {
  cat >"$WORK/setup.sh" <<EOS
printf '[Source]\r\nImage=On\r\nAnimation=On\r\nMusic=On\r\nExcel=On\r\nWord=On\r\nPowerPoint=On\r\nAccess=On\r\nAcrobat=On\r\nOthers=On\r\nDir=%s\r\n[Dest]\r\nDir=%s\r\nSame=$1\r\n[Ext]\r\nImage=.jpg,.jpeg,.gif,.bmp,.tif,.png\r\nAnimation=.avi,.mpg,.wmv\r\nMusic=.mp3,.wav,.wma\r\nExcel=.xls,.xlsx\r\nWord=.doc,.docx\r\nPowerPoint=.ppt\r\nAccess=.mdb\r\nAcrobat=.pdf\r\nOthers=.txt,.pas,.c,.h,.html,.zip\r\n' '$source_dir' '$dest_dir' >c/Bench.Ini
EOS
}

now() { date +%s.%N; }
# One timed run: LABEL EXE [ARGS]; prints the time and the result lines.
timed() {
  local label=$1 exe=$2
  shift 2
  local start status
  start=$(now)
  "$RUNNER" --lang ja_JP.UTF-8 --setup ". '$WORK/setup.sh'" "$WORK/wine" "$exe" --ini 'C:\Bench.Ini' "$@" \
    >"$WORK/out.txt" 2>"$WORK/err.txt" && status=0 || status=$?
  printf '%-10s %6.2f s  %6d lines  exit %s\n' "$label" "$(awk "BEGIN { print $(now) - $start }")" \
    "$(($(wc -l <"$WORK/out.txt") - 1))" "$status"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$RUNS"); do
  for exe in "${EXES[@]}"; do
    echo "run $i: $exe"
    rm -rf "$OUT"
    mkdir -p "$OUT"
    settings 3
    timed "  full" "$exe"
    settings 2
    timed "  again" "$exe"
    timed "  dry-run" "$exe" --dry-run
  done
done
